#pragma once
// The one-line texts that a row shows for a slot.

#include <QString>
#include <cstdint>

// Action text: a keyboard key (page 1) with its modifier names appended in
// bit order, a consumer usage (page 2), or the empty text for any other page.
// A usage whose name is empty or unknown shows its uppercase key text.
QString ActionText(int32_t page, int32_t key, int32_t modifer);

// Which names an output text uses: the program's language, as the window
// and people see them, or the names as written in the code, which do not
// change with the language (what scripts read: `tavrel show --json`).
enum class Names { Shown, Own };

// Output text: the function name, or "unknown" outside the list, after
// "Invert " when inverted.
QString OutputText(int32_t code, bool invert, Names names = Names::Shown);

struct ConfigImage;

// The text a row shows for slot s of img: the action text of an action slot,
// the output text of an output slot.
QString SlotText(const ConfigImage& img, int32_t s, Names names = Names::Shown);

// One line of `tavrel show` for a row: its name, a tab, its kind, a tab, and
// the text the window shows; and the lines of the two switches (name, a
// tab, on or off). A support report prints the same.
QString RowLine(const ConfigImage& img, int row);
QString SwitchLines(const ConfigImage& img);
