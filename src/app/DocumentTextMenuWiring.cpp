/*
 * Connects each document-text menu action to its DocumentTextCommands member through a table of
 * action and member-function pairs, so each trigger calls that member on the given commands
 * object.
 */
#include "app/DocumentTextMenuWiring.h"

#include "app/MainMenus.h"
#include "text/DocumentTextCommands.h"

#include <QAction>

#include <utility>

namespace tavo {

void WireDocumentTextMenu(MainMenus& m, DocumentTextCommands& commands, QObject* context) {
    const std::pair<QAction*, void (DocumentTextCommands::*)()> items[] = {
        {m.mnuStripHTML, &DocumentTextCommands::StripHTMLCommand},
        {m.mnuCompressHTML, &DocumentTextCommands::CompressHTMLCommand},
        {m.mnuNumbers2text, &DocumentTextCommands::NumbersToTextCommand},
        {m.mnuEncode, &DocumentTextCommands::EncodeCommand},
        {m.mnuDecode, &DocumentTextCommands::DecodeCommand},
        {m.mnuReadability, &DocumentTextCommands::ReadabilityCommand},
    };
    // commands is held by reference and must outlive the connections; context ends them when it is
    // destroyed.
    for (const auto& [action, command] : items)
        QObject::connect(action, &QAction::triggered, context,
                         [&commands, command = command] { (commands.*command)(); });
}

} // namespace tavo
