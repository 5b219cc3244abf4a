#include "controls/models/FileListModel.h"

#include "controls/models/DirectoryModel.h"
#include "controls/models/FileType.h"
#include "controls/models/FolderPath.h"
#include "controls/models/Listener.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/WinError.h"
#include "workspace/Echecs.h"

namespace controls {

namespace {

// Why a remembered file cannot be pointed at: 0 when it is there. A missing file, or a
// missing folder whose own parent is there, is 2; a folder further up missing too is 3.
int RememberedFileError(const std::string& file, const std::string& folder)
{
    int error = 0;
    std::uint32_t attributes = platform::GetFileAttributes(file, &error);
    if (attributes != platform::attr::Invalid)
        return (attributes & platform::attr::Directory) ? platform::err::FileNotFound : 0;
    if (error != platform::err::PathNotFound)
        return error ? error : platform::err::FileNotFound;
    int folderError = 0;
    if (platform::GetFileAttributes(folder, &folderError) == platform::attr::Invalid &&
        folderError == platform::err::FileNotFound)
        return platform::err::FileNotFound;
    return platform::err::PathNotFound;
}

} // namespace

FileListModel::FileListModel()
    : patterns_(SplitMask(mask_)), fileType_(FileType::Normal)
{
    Read(platform::GetCurrentDirectory());
}

FileListModel::~FileListModel()
{
    if (dirList_)
        dirList_->SetFileList(nullptr);
}

void FileListModel::SetMask(std::string_view mask)
{
    mask_ = mask;
    patterns_ = SplitMask(mask_);
    Read(directory_);
}

void FileListModel::SetFileType(std::uint32_t fileType)
{
    fileType_ = fileType;
    Read(directory_);
}

void FileListModel::SetDirectory(std::string_view path)
{
    std::string folder;
    if (int code = FullFolderPath(path, folder))
        throw workspace::EchecDossier(code);
    Read(std::move(folder));
}

void FileListModel::Read(std::string folder)
{
    std::vector<FileEntry> entries;
    ReadListing(folder, patterns_, fileType_, entries);   // unreadable: an empty list
    if (listener_)
        listener_->AboutToReset();
    directory_ = std::move(folder);
    entries_ = std::move(entries);
    selected_ = -1;
    if (listener_)
        listener_->Reset();
}

void FileListModel::SelectedByUser(int row)
{
    selected_ = (row >= 0 && row < Count()) ? row : -1;
}

void FileListModel::Select(int row)
{
    selected_ = (row >= 0 && row < Count()) ? row : -1;
    if (listener_)
        listener_->SelectionSetByProgram();
}

std::string FileListModel::FileName() const
{
    if (selected_ < 0)
        return {};
    return JoinPath(directory_, Entry(selected_).text);
}

int FileListModel::Find(std::string_view text) const
{
    int noCase = -1;
    for (int row = 0; row < Count(); ++row) {
        const std::string& entry = Entry(row).text;
        if (entry == text)
            return row;
        if (noCase < 0 && platform::EqualsNoCase(entry, text))
            noCase = row;
    }
    return noCase;
}

void FileListModel::SetFileName(std::string_view path)
{
    if (path.empty())
        return;
    std::string file;
    if (int code = platform::GetFullPathName(path, file))
        throw workspace::EchecDossier(code);
    // Exact: two names equal but for case are two files here.
    if (!file.empty() && FileName() == file)
        return;
    std::string folder;
    if (int code = FullFolderPath(platform::ExtractFilePath(file), folder))
        throw workspace::EchecDossier(code);
    std::string name(platform::ExtractFileName(file));
    if (int code = RememberedFileError(file, folder))
        throw workspace::EchecDossier(code);

    // A folder list that does not move does not read us again, and the file may be
    // newer than our listing: read in that case too.
    bool listMoves = dirList_ && dirList_->Directory() != folder;
    if (dirList_)
        dirList_->SetDirectory(folder);
    if (!listMoves)
        Read(folder);
    Select(Find(name));
}

} // namespace controls
