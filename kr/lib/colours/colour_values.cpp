// The values the colour cells step through and the samples their labels
// are painted with.
#include "colours.h"

namespace {

// Foreground entry i is shown on background entry sample_background[i];
// background entry i with foreground entry sample_foreground[i], the last
// four with the two raw foreground values of the background table.
constexpr uint8_t sample_background[16] = {5, 1, 1, 1, 1, 2, 3, 0, 2, 2, 1, 1, 3, 5, 2, 3};
constexpr uint8_t sample_foreground[12] = {7, 10, 9, 12, 9, 0, 10, 9, 0, 2, 9, 9};
constexpr uint8_t sample_raw_foreground[4] = {14, 15, 14, 15};

constexpr uint8_t foreground_top = 0x0F, background_top = 0xF0, background_step = 0x10;

} // namespace

uint8_t &colour_cell_entry(palette_tables &p, unsigned cell)
{
    return cell < colour_rows ? p.foreground[cell] : p.background[(cell - colour_rows) % colour_rows];
}

uint8_t colour_cell_step(unsigned cell, uint8_t value, bool up)
{
    const bool background = cell >= colour_rows && cell < colour_first_raw_cell;
    const uint8_t step = background ? background_step : 1, top = background ? background_top : foreground_top;
    if (up) return value > top - step ? value : uint8_t(value + step);
    return value < step ? value : uint8_t(value - step);
}

uint8_t colour_label_attribute(const palette_tables &p, unsigned cell)
{
    if (cell < colour_rows) return uint8_t(p.foreground[cell] | p.background[sample_background[cell]]);
    const unsigned i = (cell - colour_rows) % colour_rows;
    const uint8_t foreground =
        i < 12 ? p.foreground[sample_foreground[i]] : p.background[sample_raw_foreground[i - 12]];
    return uint8_t(p.background[i] | foreground);
}
