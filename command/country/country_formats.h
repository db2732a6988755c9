// The date, time and number texts of the country DOS reports (65h 01h),
// and the texts of today's date and the time now.
#pragma once
#include <cstdint>
#include <string>

#include "country_info.h"

// By the date order: month-day-year (also for an order DOS does not
// define), day-month-year or year-month-day, with the date separator; the
// year in full.
std::string format_date(unsigned year, unsigned month, unsigned day);
// "%2u" hour, the time separator and the minute; then the second unless it
// is negative, then the decimal separator and the hundredths unless they
// are 0. The 12-hour clock ends in message 110 or 111; flag bit 0 keeps
// only its first letter.
std::string format_time(unsigned flags, unsigned hour, unsigned minute, int second, unsigned hundredths);
// Digits grouped by three with the first character of the thousands separator.
std::string format_number(uint32_t value);

// "Thu 12-31-2026": the weekday name and today's date (DOS 2Ah).
std::string date_text();
// The time now (DOS 2Ch) with hundredths.
std::string time_text();
