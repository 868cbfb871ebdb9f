// What Tavo's own arguments ask for: the names to open, or only the help or the version.
// "--" ends the options, so a file whose name starts with "-" can still be opened.
#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

class ProgramOptions {
public:
    enum class Action {
        Open,    // open `names` (none: a new document)
        Help,    // print helpText() and end
        Version, // print versionText() and end
        Unknown, // an option Tavo does not know: `unknown` names it
    };

    // The arguments without the program's name. The help wins over the version, and both
    // over an unknown option, wherever they stand before "--".
    static ProgramOptions parse(const QStringList& arguments);

    static QString helpText();
    static QString versionText(const QString& version);
    // The line printed for an unknown option.
    QString unknownText() const;

    Action action = Action::Open;
    QStringList names;
    QString unknown;
};

} // namespace tavo
