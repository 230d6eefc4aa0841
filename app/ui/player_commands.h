// The rows of the player's command table, one function per concern, so that a
// concern's component can take its rows over as it comes to own them. The
// handlers are attached by each concern's wiring (CommandTable::setHandler).
#pragma once

class CommandTable;

void addPlayerCommands(CommandTable& table);
