#pragma once
// A folder of the test's own under the system's temporary folder, made when
// the object is made and removed with everything in it when it goes. An empty
// Path() means the folder could not be made.
//
// Threads: any; one owner.
#include <string>
#include <vector>

class ScratchDir {
public:
    // prefix: the start of the folder's name ("vqgraphui" -> /tmp/vqgraphui.XXXXXX).
    explicit ScratchDir(const std::string& prefix = "vqtest");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const;
    // The names of the entries in the folder, hidden ones included, in no
    // particular order.
    std::vector<std::string> List() const;

private:
    std::string m_path;
};
