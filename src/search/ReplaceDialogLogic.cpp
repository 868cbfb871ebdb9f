#include "search/ReplaceDialogLogic.h"

#include "core/Editor.h"
#include "search/SearchEngine.h"

namespace tavo {

ReplaceDialogLogic::ReplaceDialogLogic(SearchEngine& search, Editor& editor)
    : m_search(search), m_editor(editor) {}

void ReplaceDialogLogic::open() {
    findText = m_editor.selText();
    replaceText.clear();
    matchCase = false;
    regularExpression = false;
    defaultButton = FindNextButton;
    m_search.gFirstTime = true;
}

void ReplaceDialogLogic::findTextChanged(const QString& text) {
    findText = text;
    m_search.gFirstTime = true;
}

void ReplaceDialogLogic::replaceTextChanged(const QString& text) {
    replaceText = text;
    defaultButton = ReplaceButton;
}

void ReplaceDialogLogic::plainFind() {
    m_search.gFindString = findText;
    m_search.gFindCase = matchCase ? 1 : 0;
    m_search.FindIt();
}

void ReplaceDialogLogic::findNextClicked() {
    if (findText.isEmpty()) return;
    if (regularExpression)
        m_search.FindItRegEx(findText, !matchCase, false, QString());
    else
        plainFind();
}

void ReplaceDialogLogic::replaceClicked() {
    if (findText.isEmpty()) return;
    if (regularExpression) {
        m_search.FindItRegEx(findText, !matchCase, false, replaceText);
        return;
    }
    // Whatever is selected is replaced; the first press usually selects nothing yet.
    if (!m_editor.selText().isEmpty()) {
        m_editor.setSelText(replaceText);
        // The hit is gone, so the search goes on from the caret: with nothing put in its
        // place, the next occurrence may begin right there.
        m_search.gFirstTime = true;
    }
    plainFind();
}

void ReplaceDialogLogic::replaceAllClicked() {
    if (findText.isEmpty()) return;
    if (regularExpression)
        m_search.FindItRegEx(findText, !matchCase, true, replaceText);
    else
        m_search.ReplaceAllPlain(findText, replaceText, matchCase);
}

} // namespace tavo
