"""What each comparison of bench/run hands back, and the Markdown it prints."""
from dataclasses import dataclass, field


@dataclass
class Goal:
    """One goal of the suite: a figure, the bound it should meet and on which side."""
    name: str
    value: object            # a number, or None when it could not be measured
    bound: float
    higher_is_better: bool
    unit: str = ""
    why_unmeasured: str = ""
    verdict_text: str = ""   # a verdict that no comparison with the bound gives (a figure within noise)

    def met(self):
        if self.value is None:
            return None
        return self.value >= self.bound if self.higher_is_better else self.value <= self.bound

    def verdict(self):
        if self.verdict_text:
            return self.verdict_text
        if self.value is None:
            return f"not measured: {self.why_unmeasured}"
        relation = "≥" if self.higher_is_better else "≤"
        figure = f"{fmt(self.value)}{self.unit} (goal {relation} {fmt(self.bound)}{self.unit})"
        if self.met():
            return f"met: {figure}"
        if self.bound == 0:
            return f"missed: {figure}"
        miss = (self.bound / self.value - 1.0) if self.higher_is_better else (self.value / self.bound - 1.0)
        by = f"{miss * 100:.0f} %" if miss >= 0.005 else "under 1 %"
        return f"missed by {by}: {figure}"


@dataclass
class Section:
    title: str
    how: str                       # one paragraph: what is run and how it is read
    header: list
    rows: list = field(default_factory=list)
    goals: list = field(default_factory=list)
    notes: list = field(default_factory=list)
    raw: dict = field(default_factory=dict)   # every run's figures, for the results file


def fmt(value, digits=None):
    """Numbers the way the tables show them: three significant figures at most."""
    if value is None:
        return "–"
    if isinstance(value, str):
        return value
    if isinstance(value, int):
        return f"{value:,}"
    if digits is not None:
        return f"{value:.{digits}f}"
    magnitude = abs(value)
    if magnitude >= 100:
        return f"{value:,.0f}"
    if magnitude >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def ratio(numerator, denominator):
    if numerator is None or not denominator:
        return None
    return numerator / denominator


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(fmt(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def render(title, machine_lines, sections, elapsed_lines):
    out = [f"# {title}", ""]
    out += [f"- {line}" for line in machine_lines]
    out.append("")
    for section in sections:
        out += [f"## {section.title}", "", section.how, "", table(section.header, section.rows), ""]
        out += [f"{note}" for note in section.notes]
        if section.notes:
            out.append("")
    out += ["## Goals", "", table(["goal", "verdict"], [[g.name, g.verdict()] for s in sections for g in s.goals]), ""]
    out += [f"- {line}" for line in elapsed_lines]
    return "\n".join(out) + "\n"
