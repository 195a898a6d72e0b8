/*
 * Builds and runs the change-date dialog. fill writes a FileDate into six text buffers that the
 * digit fields edit in place, and read parses them back. execute repeats the run until Cancel or a
 * date FileDate accepts, and Now reloads the buffers from the clock. In 12-hour mode the hour
 * buffer holds 1 to 12, and m_pm, bound to the AM/PM radio pair, holds the half of the day.
 */
#include "fileops/CFileDateDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/FieldHistory.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ShortenPath.h"
#include "dialogs/StringField.h"
#include "shell/LocaleFormats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>

namespace {

constexpr int kWidth = 33;
constexpr int kHeight = 12;
constexpr uint32_t kNowCode = 'n';

// A field that takes digits only and leaves every other character to the
// dialog, so that n reaches the Now button from anywhere.
class DigitField : public StringField {
public:
    using StringField::StringField;
    bool handleEvent(const DialogEvent& event) override {
        // Printable codes other than DEL count as characters. Non-digit ones are refused so the
        // dialog sees them, while editing and control keys still reach the field.
        const bool character = event.kind == DialogEvent::kKey && event.code >= 32 &&
                               event.code < 0x10000 && event.code != 127;
        if (character && (event.code < '0' || event.code > '9')) return false;
        return StringField::handleEvent(event);
    }
};

bool number(const Westring& text, int& value) {
    const Westring t = text.trimmed();
    // The trimmed text must be 1 to 4 digits. "2024" gives 2024 and " 7 " gives 7; "" and "12a"
    // fail, leaving value partly set.
    if (t.empty() || t.length() > 4) return false;
    value = 0;
    for (int i = 0; i < t.length(); ++i) {
        if (t[i] < L'0' || t[i] > L'9') return false;
        value = value * 10 + (t[i] - L'0');
    }
    return true;
}

Westring twoDigits(int value) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d", value);
    return Westring(text);
}

} // namespace

int CFileDateDialog::topFor(int height) {
    // This dialog is lifted three rows rather than four.
    return std::max(0, (CConsole::current()->rows() - height) / 2 - 3);
}

CFileDateDialog::CFileDateDialog(const Westring& subject, const FileDate& start, bool clock12)
    : Dialog(-1, topFor(kHeight), kWidth, topFor(kHeight) + kHeight - 1, colours[ccMessages]),
      m_clock12(clock12) {
    writeCentred(0, Westring(L"Change date of"));
    Westring shown = subject;
    shortenPath(shown, 26);
    writeCentred(1, shown);
    fill(start);
    addDateFields();
    addTimeFields();
    addPushButton(2, 9, 1, 13, "OK");
    addPushButton(10, 9, 0, 27, "Cancel");
    addPushButton(22, 9, 0, kNowCode, "Now");
    // Focus goes to whichever date field was added first, which is the leftmost in the locale's
    // order.
    setFocus(std::min({m_fieldIndex[kMonth], m_fieldIndex[kDay], m_fieldIndex[kYear]}));
}

void CFileDateDialog::fill(const FileDate& date) {
    m_text[kMonth] = twoDigits(date.month);
    m_text[kDay] = twoDigits(date.day);
    wchar_t year[16];
    std::swprintf(year, 16, L"%04d", date.year);
    m_text[kYear] = Westring(year);
    int hour = date.hour;
    if (m_clock12) {
        m_pm = hour >= 12;
        // Hour 0 becomes 12 AM, 12 becomes 12 PM, and 13 becomes 1 PM.
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    m_text[kHour] = twoDigits(hour);
    m_text[kMinute] = twoDigits(date.minute);
    m_text[kSecond] = twoDigits(date.second);
}

void CFileDateDialog::addDateFields() {
    Field order[3] = {kMonth, kDay, kYear};
    const int localeOrder = localeFormats().dateOrder();
    // Month-day-year is the default. Day-month-year swaps the first two fields, and year-month-day
    // reverses all three.
    if (localeOrder == LocaleFormats::kDayMonthYear) {
        order[0] = kDay;
        order[1] = kMonth;
    } else if (localeOrder == LocaleFormats::kYearMonthDay) {
        order[0] = kYear;
        order[1] = kMonth;
        order[2] = kDay;
    }
    for (int i = 0; i < 3; ++i) {
        const Field field = order[i];
        // The date columns sit 6 apart, at x = 6, 12 and 18, whatever field they hold.
        const int x = 6 + 6 * i;
        addStaticText(x, 3, field == kMonth ? "Mon" : field == kDay ? "Day" : "Year");
        // One cell more than the digits, for the cursor after the last one.
        const int width = field == kYear ? 4 : 2;
        // The field is one cell wider than its digit limit, so a year field is 5 wide and holds 4
        // digits.
        m_fieldIndex[field] = addElement(
            new DigitField(this, x, 4, &m_text[field], width + 1, width, FieldHistory::kNone), 1);
    }
}

void CFileDateDialog::addTimeFields() {
    static const char* labels[] = {"Hour", "Min", "Sec"};
    // In 12-hour mode the time fields start at x = 3 instead of 6, leaving column 21 free for AM
    // and PM.
    const int first = m_clock12 ? 3 : 6;
    for (int i = 0; i < 3; ++i) {
        const int x = first + 6 * i;
        addStaticText(x, 6, labels[i]);
        m_fieldIndex[kHour + i] = addElement(
            new DigitField(this, x, 7, &m_text[kHour + i], 3, 2, FieldHistory::kNone), 1);
    }
    if (!m_clock12) return;
    // The AM index is kept so execute can focus AM or PM as m_amIndex + m_pm.
    m_amIndex = addRadioButton(21, 6, 1, &m_pm, 0, "_AM");
    addRadioButton(21, 7, 0, &m_pm, 1, "_PM");
}

bool CFileDateDialog::read(FileDate& date) const {
    if (!number(m_text[kYear], date.year) || !number(m_text[kMonth], date.month) ||
        !number(m_text[kDay], date.day) || !number(m_text[kHour], date.hour) ||
        !number(m_text[kMinute], date.minute) || !number(m_text[kSecond], date.second))
        return false;
    // FileDate::hourFrom12 turns the entered 1 to 12 hour and m_pm back into a 24-hour value.
    if (m_clock12) date.hour = FileDate::hourFrom12(date.hour, m_pm == 1);
    return true;
}

int CFileDateDialog::execute(FileDate& date) {
    for (;;) {
        const int result = run();
        if (result == int(kNowCode)) {
            fill(FileDate::fromTime(std::time(nullptr)));
            // After Now, the focused member of the AM/PM pair follows the new m_pm. This only
            // happens in 12-hour mode, where m_amIndex is set.
            if (m_amIndex >= 0) setCurrentMember(m_amIndex + m_pm);
            draw();
            continue;
        }
        // Every exit but OK and Now returns Cancel.
        if (result != 13) return 27;
        FileDate entered;
        // read only checks that each field is digits; FileDate::valid judges the ranges. A failure
        // shows the message and runs the dialog again with the text kept.
        if (read(entered) && entered.valid()) {
            date = entered;
            return 13;
        }
        messageBox(L"Invalid date");
    }
}
