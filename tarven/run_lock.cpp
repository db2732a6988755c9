// The run's locks: DOS record locking (5Ch) on one byte of a lock file,
// retried while another run holds it.
#include "run_lock.h"

#include <string>

#include "catalogue.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/bios.h"

namespace {

constexpr uint16_t open_read_write_private = 0x82; // read/write, not inherited
constexpr uint16_t open_or_create = 0x11;
constexpr unsigned retry_ms = 20;

// Holds a lock on the file at path (made when missing) until the run ends.
void lock_file(const std::string &path, const char *what, bool &said)
{
    uint16_t handle, taken;
    if (dos::ext_open(path.c_str(), open_read_write_private, 0, open_or_create, handle, taken) != 0) return;
    for (;;) {
        dos::err e = dos::lock_region(handle, 0, 1);
        if (e == 0) return; // the handle stays open: the lock lasts the run
        if (e != dos::error_lock_violation) break;
        if (!said) {
            catalogue_printf(2, 21, "Another TARVEN run is working on %s. Waiting for it to finish...", what);
            crt::puts("");
            crt::fflush(crt::c_stdout);
            said = true;
        }
        bios::delay_ms(retry_ms); // a wait, not a busy loop
    }
    dos::close(handle);
}

bool is_directory(const std::string &path)
{
    uint16_t attr;
    return dos::get_attributes(path.c_str(), attr) == 0 && (attr & dos::attr_directory);
}

} // namespace

void lock_run(const char *dosdir, const char *temp)
{
    bool said = false;
    lock_file(std::string(temp) + "\\tarven.lck", temp, said);
    std::string packages = std::string(dosdir) + "\\packages";
    if (is_directory(packages)) lock_file(packages + "\\tarven.lck", dosdir, said);
}
