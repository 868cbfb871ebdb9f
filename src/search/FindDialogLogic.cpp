/*
 * Direction and case changes go straight into the SearchEngine's shared fields. The find text
 * reaches gFindString only through Find or Cancel. Every text change sets gFirstTime, so the next
 * search starts afresh.
 */
#include "search/FindDialogLogic.h"

#include "core/Editor.h"
#include "search/SearchEngine.h"

namespace tavo {

FindDialogLogic::FindDialogLogic(SearchEngine& search, Editor& editor)
    : m_search(search), m_editor(editor) {}

void FindDialogLogic::open() {
    const QString selected = m_editor.selText();
    // Any nonzero stored direction shows as Down.
    direction = m_search.gFindDirection == 0 ? 0 : 1;
    // Goes through findTextChanged so that Find is enabled only for a non-empty text.
    findTextChanged(selected.isEmpty() ? m_search.gFindString : selected);
    m_search.gFirstTime = true;
    matchCase = m_search.gFindCase != 0;
}

void FindDialogLogic::findTextChanged(const QString& text) {
    findText = text;
    m_search.gFirstTime = true;
    findEnabled = !text.isEmpty();
}

bool FindDialogLogic::enterPressed() {
    if (!findEnabled) return false;
    findClicked();
    return true;
}

void FindDialogLogic::directionClicked(int index) {
    direction = index;
    m_search.gFindDirection = index;
}

void FindDialogLogic::caseClicked(bool checked) {
    matchCase = checked;
    m_search.gFindCase = checked ? 1 : 0;
}

void FindDialogLogic::findClicked() {
    m_search.gFindString = findText;
    m_search.FindIt();
}

void FindDialogLogic::cancelClicked() {
    m_search.gFindString = findText;
    m_search.gFindCase = matchCase ? 1 : 0;
}

} // namespace tavo
