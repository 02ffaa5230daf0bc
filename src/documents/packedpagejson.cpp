// Reading a page's JSON into packed blocks. A large page is read as a stream
// of parse events (no tree of the whole document, no key string made per
// field compared) for the shape a well-formed page has. Anything else,
// faults included, is read again by the tree reader, so that the answers and
// the messages are that reader's.
#include "base/stringtable.h"
#include "documents/pagejson.h"
#include "model/blockfields.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace velmora {

namespace {

// Every key a block may hold, "Kind" first.
constexpr std::array<std::string_view, 16> kBlockKeys = {
    "Kind",     "Text",   "Align", "NewLine", "PreText", "URL",  "LinkText", "PostText",
    "FileName", "Height", "Width", "AltText", "LinkURL", "Size", "Address",  "Thickness",
};

int blockKeyIndex(std::string_view key)
{
    for (std::size_t i = 0; i < kBlockKeys.size(); ++i) {
        if (kBlockKeys[i] == key)
            return int(i);
    }
    return -1;
}

// The events of a page's JSON, turned into packed blocks. Any event the
// usual page shape does not have stops the parse.
class PageEvents : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PageEvents>
{
public:
    explicit PageEvents(PackedJsonPage &page) : m_page(page)
    {
        for (int kind = 0; kind < BlockKindCount; ++kind)
            m_newBlocks[kind] = NewChunk(TBlockKind(kind));
    }

    bool StartObject()
    {
        if (m_depth == 2) {
            m_blockKeys = 0;
            for (Value &value : m_values)
                value.type = Value::None;
        } else if (m_depth != 0) {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool Key(const char *text, rapidjson::SizeType length, bool)
    {
        const std::string_view key(text, length);
        const int index = m_depth == 1 ? (key == "PageTitle" ? 0
                                          : key == "Style"   ? 1
                                          : key == "Blocks"  ? 2
                                                             : -1)
                                       : blockKeyIndex(key);
        unsigned &seen = m_depth == 1 ? m_pageKeys : m_blockKeys;
        if (index < 0 || (seen & (1u << index)))
            return false;  // unknown or given twice
        seen |= 1u << index;
        m_key = index;
        return true;
    }
    bool String(const char *text, rapidjson::SizeType length, bool)
    {
        if (m_depth == 1 && m_key < 2) {
            (m_key == 0 ? m_page.PageTitle : m_page.Style) = QString::fromUtf8(text, length);
            return true;
        }
        if (m_depth != 3)
            return false;
        m_values[m_key].type = Value::Text;
        m_values[m_key].text.assign(text, length);
        return true;
    }
    bool Bool(bool value) { return number(value ? 1 : 0); }
    bool Int(int value) { return number(value); }
    bool Uint(unsigned value) { return number(value); }
    bool Int64(std::int64_t value) { return number(double(value)); }
    bool Uint64(std::uint64_t value) { return number(double(value)); }
    bool Double(double value) { return number(value); }
    bool StartArray()
    {
        if (m_depth != 1 || m_key != 2)
            return false;
        m_depth = 2;
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        m_depth = 1;
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        if (m_depth == 3) {
            m_depth = 2;
            return finishBlock();
        }
        m_depth = 0;
        return true;
    }
    // Null refuses.
    bool Default() { return false; }

private:
    struct Value {
        enum Type { None, Text, Number } type = None;
        std::string text;
        std::uint8_t number = 0;
    };

    // Align and NewLine: whole numbers 0 to 255, or true and false.
    bool number(double value)
    {
        if (m_depth != 3 || value < 0 || value > 255 || std::floor(value) != value)
            return false;
        m_values[m_key].type = Value::Number;
        m_values[m_key].number = std::uint8_t(value);
        return true;
    }

    bool finishBlock()
    {
        const Value &kindValue = m_values[0];
        if (kindValue.type != Value::Text)
            return false;
        const int kind = BlockKindFromName(QString::fromStdString(kindValue.text));
        if (kind < 0)
            return false;
        TWebChunk chunk(*m_newBlocks[kind]);
        unsigned used = 1;  // Kind
        bool fits = true;
        forEachField(chunk.details(), [&](const char *name, StoredAs, auto &field) {
            const int index = blockKeyIndex(name);
            const Value &value = m_values[index];
            if (value.type == Value::None)
                return;
            used |= 1u << index;
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, QString>) {
                fits = fits && value.type == Value::Text;
                field = QString::fromStdString(value.text);
            } else {
                fits = fits && value.type == Value::Number;
                field = value.number;
            }
        });
        // A key of another kind's field is refused like an unknown one.
        if (!fits || used != m_blockKeys)
            return false;
        return m_page.Blocks.append(chunk);
    }

    PackedJsonPage &m_page;
    std::unique_ptr<TWebChunk> m_newBlocks[BlockKindCount];
    int m_depth = 0;  // 1 in the page, 2 in its blocks, 3 in a block
    int m_key = -1;
    unsigned m_pageKeys = 0;   // the page's keys met, one bit each
    unsigned m_blockKeys = 0;  // the keys of the block being read
    std::array<Value, kBlockKeys.size()> m_values;
};

}  // namespace

bool ReadPageJson(const QByteArray &json, PackedJsonPage &page, QString *error)
{
    page = PackedJsonPage();
    page.PageTitle = LoadStr(104);
    PageEvents events(page);
    rapidjson::MemoryStream stream(json.constData(), size_t(json.size()));
    rapidjson::Reader reader;
    // The event reader takes a NUL byte for the end of the text: a text
    // holding one is left to the tree reader, which refuses it.
    if (!json.contains('\0')
        && !reader.Parse<rapidjson::kParseValidateEncodingFlag>(stream, events).IsError())
        return true;

    // Not the usual shape, or a fault: the tree reader answers.
    JsonPage tree;
    page = PackedJsonPage();
    if (!ReadPageJson(json, tree, error))
        return false;
    page.PageTitle = tree.PageTitle;
    page.Style = tree.Style;
    for (const auto &chunk : tree.Blocks) {
        if (!page.Blocks.append(*chunk)) {
            page = PackedJsonPage();
            return false;
        }
    }
    return true;
}

}  // namespace velmora
