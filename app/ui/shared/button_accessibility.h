#pragma once

namespace rivanta {

// Makes every button that cannot act report itself disabled to assistive technology. Qt Quick
// 6.4 reports a disabled item as enabled; this wraps each button's accessible interface and adds
// the state. A button with the property `popupList` true is reported as a combo box, expanded
// while its `popupListOpen` is true; one with `entryKind` "tab" or "option" as a page tab or a
// list item (selected, never checked), and a popup with `optionList` true as a list. A popup's
// frame reports itself modal when the popup is. A text field's text is one run of Arabic text
// attributes, so that a screen reader reads it (and in an Arabic voice where it picks one by them).
// Safe to call more than once.
void reportDisabledButtons();

}  // namespace rivanta
