"""A program that uses the package as its readers would, checked by a type
checker in strict mode: the package's public hints must carry it."""

import pathlib

import orth


def findings_of(text: str, dictionary: str | None = None) -> list[str]:
    lines: list[str] = []
    with orth.Session(dictionary=dictionary, options={"report-doubled-word": True}) as session:
        result: orth.CheckResult = session.check("recieve")
        if not result.ok:
            best: list[orth.Suggestion] = session.suggest(result.word, depth=30)
            lines += [f"{s.word} {s.score}" for s in best]
        for finding in session.check_text(text, suggestions=2):
            lines.append(f"{finding.line}:{finding.column} {finding.kind} {finding.word}")
        lexicon: orth.Lexicon = session.create_lexicon(language="am")
        lexicon.add("zyxomatic", orth.Action.IGNORE)
        enabled: bool = session.get_option(orth.Option.SPLIT_CONTRACTIONS)
        lines.append(f"{enabled} {session.language} {orth.suggest_score('teh', 'the')}")
    found: pathlib.Path = orth.bundled_lexicon()
    lines.append(found.name + orth.result_name(-2))
    return lines
