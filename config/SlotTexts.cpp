/*
 * Turns the slots and switches of a ConfigImage into text. SlotText asks which kind a slot is,
 * reads its numbers and hands them to ActionText or OutputText, which know only the usage lists
 * and not the image. RowLine and SwitchLines wrap such results into lines that end in a newline.
 */
#include "SlotTexts.h"

#include "ConfigImage.h"
#include "ConfigRows.h"
#include "UsageLists.h"

QString ActionText(int32_t page, int32_t key, int32_t modifer) {
    if (page == 1) {
        const QString k = KeyText(key, kKeyboardKeyWidth);
        QString t = NameOfKey(KeyboardList(), k);
        if (t.isEmpty())
            t = k;
        // Bit n picks row n of the modifier list: modifer 0x05 has bits 0 and 2 set and appends "
        // + Left Control + Left Alt". Bits above 7 are ignored.
        for (int n = 0; n < 8; ++n) {
            if (modifer & (1 << n))
                t += QStringLiteral(" + ") + ModifierName(n);
        }
        return t;
    }
    if (page == 2) {
        const QString k = KeyText(key, kConsumerKeyWidth);
        const QString t = NameOfKey(ConsumerList(), k);
        return t.isEmpty() ? k : t;
    }
    return QString();
}

QString OutputText(int32_t code, bool invert, Names names) {
    QString t = invert ? QStringLiteral("Invert ") : QString();
    // Checked here because the name lookups answer an index outside the list with an empty text.
    if (code < 0 || code >= OutputFunctionList().size())
        t += QStringLiteral("unknown");
    else
        t += names == Names::Shown ? ShownOutputFunctionName(code) : OutputFunctionName(code);
    return t;
}

QString SlotText(const ConfigImage& img, int32_t s, Names names) {
    if (IsActionSlot(img, s)) {
        int32_t page, keycode, modifers;
        ReadAction(img, s, page, keycode, modifers);
        return ActionText(page, keycode, modifers);
    }
    int32_t code;
    bool invert;
    ReadOutput(img, s, code, invert);
    return OutputText(code, invert, names);
}

QString RowLine(const ConfigImage& img, int row) {
    return RowName(row) + '\t' + KindName(KindOfRow(img, row)) + '\t' +
           SlotText(img, kRows[row].slot) + '\n';
}

QString SwitchLines(const ConfigImage& img) {
    QString lines;
    for (int n = 0; n < kSwitchCount; ++n)
        lines += SwitchName(n) + (SwitchOn(img, n) ? "\ton\n" : "\toff\n");
    return lines;
}
