#include "host/locale.h"

#include <langinfo.h>

#include <clocale>
#include <memory>
#include <string_view>
#include <type_traits>

#include "host/text/cp866.h"

namespace host {
namespace {

// One category of the user's locale. The process itself stays in the "C" locale.
class Category {
public:
    explicit Category(int mask) : locale_(newlocale(mask, "", nullptr), freelocale) {}

    // Empty when the locale is not installed.
    std::string_view Item(nl_item item) const { return locale_ ? nl_langinfo_l(item, locale_.get()) : ""; }
    // Negative where the locale has no opinion.
    int Number(nl_item item) const {
        return locale_ ? static_cast<signed char>(*nl_langinfo_l(item, locale_.get())) : -1;
    }

    bool IsPlain(int category) const {
        const std::string_view name = Item(_NL_LOCALE_NAME(category));
        return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
    }

private:
    std::unique_ptr<std::remove_pointer_t<locale_t>, void (*)(locale_t)> locale_;
};

bool HasAny(std::string_view text, std::string_view characters) { return text.find_first_of(characters) != text.npos; }

// The first punctuation in a format such as "%d.%m.%Y".
char SeparatorIn(std::string_view format, char fallback) {
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i - 1] != '%' && HasAny(format.substr(i, 1), "./-:")) return format[i];
    }
    return fallback;
}

DateOrder OrderOf(std::string_view format) {
    const auto first = format.find_first_of("mbBDYyFde");
    const std::string_view field = first == format.npos ? "" : format.substr(first, 1);
    if (HasAny(field, "mbBD")) return DateOrder::MonthDayYear;
    return HasAny(field, "YyF") ? DateOrder::YearMonthDay : DateOrder::DayMonthYear;
}

// Separators that cp866 lacks are narrow blanks and apostrophes; a blank serves for them.
void TakeSeparator(char& separator, std::string_view utf8) {
    if (!utf8.empty()) separator = TextFromUtf8(utf8, ' ').front();
}

void ReadTime(LocaleFormats& formats) {
    const Category time(LC_TIME_MASK);
    if (time.IsPlain(LC_TIME)) return;
    formats.dateOrder = OrderOf(time.Item(D_FMT));
    formats.dateSeparator = SeparatorIn(time.Item(D_FMT), '-');
    formats.timeSeparator = SeparatorIn(time.Item(T_FMT), ':');
    formats.clock24 = !HasAny(time.Item(T_FMT), "rIl");
}

void ReadNumbers(LocaleFormats& formats) {
    const Category numbers(LC_NUMERIC_MASK);
    TakeSeparator(formats.decimalSeparator, numbers.Item(RADIXCHAR));
    if (formats.decimalSeparator == formats.thousandsSeparator) formats.thousandsSeparator = '.';
    TakeSeparator(formats.thousandsSeparator, numbers.Item(THOUSEP));
}

void ReadMoney(LocaleFormats& formats) {
    const Category money(LC_MONETARY_MASK);
    if (money.Item(CURRENCY_SYMBOL).empty()) return;
    formats.currency = TextFromUtf8(money.Item(CURRENCY_SYMBOL));
    if (HasAny(formats.currency, "?")) formats.currency = money.Item(INT_CURR_SYMBOL).substr(0, 3);
    if (const int digits = money.Number(FRAC_DIGITS); digits >= 0 && digits <= 9) formats.currencyDigits = digits;
    formats.currencyFollows = money.Number(P_CS_PRECEDES) == 0;
    formats.currencySpaced = money.Number(P_SEP_BY_SPACE) == 1;
}

}  // namespace

LocaleFormats ReadLocaleFormats() {
    LocaleFormats formats;
    ReadTime(formats);
    ReadNumbers(formats);
    ReadMoney(formats);
    return formats;
}

}  // namespace host
