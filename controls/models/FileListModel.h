#pragma once
// The behaviour of a file list (TFileListBox): its folder, mask and FileType, the
// entries it shows, its selection, and pointing it at a remembered file.
#include "controls/models/FileListing.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls {

class DirectoryModel;
class ModelListener;

class FileListModel {
public:
    // Mask "*.*", FileType Normal, reading the process's current folder.
    FileListModel();
    ~FileListModel();
    FileListModel(const FileListModel&) = delete;
    FileListModel& operator=(const FileListModel&) = delete;

    void SetListener(ModelListener* listener) { listener_ = listener; }

    // Each reads the folder again (and so clears the selection).
    void SetMask(std::string_view mask);
    const std::string& Mask() const { return mask_; }
    void SetFileType(std::uint32_t fileType);
    std::uint32_t FileType() const { return fileType_; }

    const std::string& Directory() const { return directory_; }
    // Reads a folder (as a linked folder list does on each move) and clears the
    // selection. A folder that cannot be read lists nothing. Throws
    // workspace::EchecDossier only for a path that is not a valid name, changing nothing.
    void SetDirectory(std::string_view path);

    int Count() const { return static_cast<int>(entries_.size()); }
    const FileEntry& Entry(int row) const { return entries_[static_cast<std::size_t>(row)]; }

    // The selected row, -1 for none.
    int Selected() const { return selected_; }
    // A selection the view made for the user: recorded, no notice sent back.
    void SelectedByUser(int row);
    // A selection made by the program: the listener hears SelectionSetByProgram.
    void Select(int row);

    // The selected file: folder, '\' (not doubled at a root), the entry's text;
    // "" when nothing is selected.
    std::string FileName() const;

    // Points the list at a remembered file. An empty path or the file already selected
    // does nothing. The folder and the file are checked first: a missing file or folder
    // throws workspace::EchecDossier(2), a folder further up missing too (3), before
    // anything changes. Then the linked folder list (and its drive box) moves to the
    // file's folder, the list reads it, and the file's entry is selected (the exact
    // name first, else one equal without regard to case). The folder list's failure to
    // enter the folder is thrown as it comes.
    void SetFileName(std::string_view path);

    // The row showing this text (exact first, else without regard to case), or -1.
    int Find(std::string_view text) const;

    DirectoryModel* DirList() const { return dirList_; }

private:
    friend class DirectoryModel;
    void Read(std::string folder);

    std::string mask_ = "*.*";
    std::vector<std::string> patterns_;
    std::uint32_t fileType_;
    std::string directory_;
    std::vector<FileEntry> entries_;
    int selected_ = -1;
    ModelListener* listener_ = nullptr;
    DirectoryModel* dirList_ = nullptr;
};

} // namespace controls
