#pragma once
// The fields of each block kind's details record: their names, the order a
// document stores them in, and how each is stored. This one list drives the
// document reader and writer and the companion's JSON, so a field added here
// is read, written and named everywhere at once.
//
// forEachField(record, visit) calls
//     visit(name, storedAs, field)
// for every field of the record in stored order. `field` is a QString& or a
// std::uint8_t&, const when the record is const. The JSON key of a field is
// its name.

#include "model/blockrecords.h"
#include "model/webchunk.h"

#include <concepts>
#include <type_traits>
#include <variant>

namespace velmora {

// How a field is held in a document file.
enum class StoredAs {
    Text,     // a string
    Integer,  // a byte held in a 4-byte integer; only its low byte is read back
    Byte,     // one byte
    Nothing,  // kept in memory only: neither in the document nor in the JSON written
};

// `Record` is `Plain` or const `Plain`: one list serves reading and writing.
template <typename Record, typename Plain>
concept RecordOf = std::same_as<std::remove_const_t<Record>, Plain>;

void forEachField(RecordOf<TBlockPara> auto &para, auto &&visit)
{
    visit("Text", StoredAs::Text, para.Text);
    visit("Align", StoredAs::Integer, para.Align);
    visit("NewLine", StoredAs::Byte, para.NewLine);
}

void forEachField(RecordOf<TBlockLink> auto &link, auto &&visit)
{
    visit("PreText", StoredAs::Text, link.PreText);
    visit("URL", StoredAs::Text, link.URL);
    visit("LinkText", StoredAs::Text, link.LinkText);
    visit("PostText", StoredAs::Text, link.PostText);
    visit("Align", StoredAs::Integer, link.Align);
    visit("NewLine", StoredAs::Byte, link.NewLine);
}

void forEachField(RecordOf<TBlockImage> auto &image, auto &&visit)
{
    visit("FileName", StoredAs::Text, image.FileName);
    visit("Height", StoredAs::Text, image.Height);
    visit("Width", StoredAs::Text, image.Width);
    visit("AltText", StoredAs::Text, image.AltText);
    visit("LinkURL", StoredAs::Text, image.LinkURL);
    visit("Align", StoredAs::Integer, image.Align);
    visit("NewLine", StoredAs::Byte, image.NewLine);
}

void forEachField(RecordOf<TBlockHeading> auto &heading, auto &&visit)
{
    visit("Size", StoredAs::Text, heading.Size);
    visit("Text", StoredAs::Text, heading.Text);
    visit("Align", StoredAs::Integer, heading.Align);
    // The panel's toggle: the generated page ignores it and a document
    // does not hold it.
    visit("NewLine", StoredAs::Nothing, heading.NewLine);
}

void forEachField(RecordOf<TBlockEmail> auto &email, auto &&visit)
{
    // The address comes first, before the text that leads to the link
    // (a Link stores that text first).
    visit("Address", StoredAs::Text, email.Address);
    visit("PreText", StoredAs::Text, email.PreText);
    visit("LinkText", StoredAs::Text, email.LinkText);
    visit("PostText", StoredAs::Text, email.PostText);
    visit("Align", StoredAs::Integer, email.Align);
    visit("NewLine", StoredAs::Byte, email.NewLine);
}

void forEachField(RecordOf<TBlockLine> auto &line, auto &&visit)
{
    visit("Width", StoredAs::Text, line.Width);
    visit("Thickness", StoredAs::Text, line.Thickness);
}

// The fields of whichever record a block holds: the one dispatch by kind.
void forEachField(RecordOf<TWebChunk::Details> auto &details, auto &&visit)
{
    std::visit([&visit](auto &record) { forEachField(record, visit); }, details);
}

}  // namespace velmora
