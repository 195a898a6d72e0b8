#pragma once

#include "dialogs/Dialog.h"
#include "fileops/FileDate.h"
#include "foundation/Westring.h"

// "Change date of": date fields in the locale's order, time fields, AM and
// PM in 12-hour mode, and Now.
class CFileDateDialog : public Dialog {
public:
    CFileDateDialog(const Westring& subject, const FileDate& start, bool clock12);

    // 13 with `date` filled by a valid date, or 27. An invalid date shows
    // "Invalid date" and the dialog stays.
    int execute(FileDate& date);

    // The date and time the fields hold (12-hour input converted); false
    // when a field is not a number.
    bool read(FileDate& date) const;

private:
    enum Field { kMonth, kDay, kYear, kHour, kMinute, kSecond, kFields };
    static int topFor(int height);
    void fill(const FileDate& date);
    void addDateFields();
    void addTimeFields();

    bool m_clock12;
    Westring m_text[kFields];
    int m_fieldIndex[kFields] = {};
    int m_pm = 0;
    int m_amIndex = -1;
};
