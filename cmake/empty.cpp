// Placeholder so that a folder whose core has no source yet still forms a library.
