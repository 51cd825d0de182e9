#pragma once
// An album element holding a copy of its entry's record (AlbumCharaDTO, AlbumItemDTO or
// AlbumTalkDTO); the element's index follows the record's.
#include "Element/Album/AlbumElementBase.h"

template <typename T> class AlbumElementData : public AlbumElementBase {
public:
    ~AlbumElementData() override = default;

    /// Copies the record; the index becomes the record's and the element is enabled when
    /// the entry has been opened.
    virtual void setDto(const T& value) {
        dto = value;
        setIdx(value.index);
        setEnabled(value.isOpened);
    }
    const T& getDto() const { return dto; }

protected:
    T dto;
};
