// Country-dependent character classes and the date and time texts. Until
// the country tables are read from DOS (65h), the values are those DOS
// reports for its default country: month-day-year with '-', ':' between
// time parts, '.' before hundredths, the 12-hour clock.
#pragma once
#include <cstdint>
#include <string>

// 0 when the character may not stand in a file name (below 21h, or one of
// the characters DOS lists as illegal), else 1.
int nls_valid_filename_char(unsigned char c);

std::string format_date(unsigned year, unsigned month, unsigned day);
// second < 0: none; hundredths 0: none. Flag bit 0: only "a" or "p".
std::string format_time(unsigned flags, unsigned hour, unsigned minute, int second, unsigned hundredths);

// "Thu 12-31-2026": the weekday name and today's date (DOS 2Ah).
std::string date_text();
// The time now (DOS 2Ch) with hundredths.
std::string time_text();
