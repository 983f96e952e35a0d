#pragma once
// The product art on the left of every wizard page: the picture named by register.dat
// [Tovane Info] "ArtFileName" in register's folder, painted unscaled at the control's top left.
//
// The picture is read once, when the control is made, not at every paint: a file that can't be
// read then leaves the control blank without a word (the sheet has already told the purchaser
// when the art is missing), instead of a message at every repaint.

#include "companions/register/CDIB.h"

#include <QWidget>

#include <filesystem>

class RegisterFolders;

class CArtStatic : public QWidget {
public:
    // Reads the art path from register.dat in the folders' register folder and loads the picture.
    CArtStatic(const RegisterFolders &folders, QWidget *parent);

    const std::filesystem::path &ArtPath() const { return artPath_; }
    bool HasPicture() const { return loaded_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::filesystem::path artPath_;
    CDIB dib_;
    bool loaded_ = false;
};
