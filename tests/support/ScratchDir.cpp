/*
 * Makes a uniquely named folder, hands out paths inside it and deletes the tree at the end.
 * Failures never throw from the destructor's file calls or the opening of the listing, as these
 * take an error code.
 */
#include "support/ScratchDir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/Files.h"

ScratchDir::ScratchDir(const std::string& prefix) {
    const std::string templ = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    // mkdtemp writes the unique name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) m_path = buf.data();
}

ScratchDir::~ScratchDir() {
    if (m_path.empty()) return;
    // A test may have taken the write permission away to make a write fail.
    std::error_code ec;
    // Without the owner's rights on the folder its entries could not be deleted.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string ScratchDir::File(const std::string& name) const { return JoinPath(m_path, name); }

std::vector<std::string> ScratchDir::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (const auto& e : std::filesystem::directory_iterator(m_path, ec))
        names.push_back(e.path().filename().string());
    return names;
}
