#pragma once

#include <QObject>
#include <QString>

namespace plenora {

// The text of one field, held by the field's owner so that the owner can read it and load it
// while the field itself comes and goes. setText is the owner's load: the field shows the new
// text and nothing counts it as an edit.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QString text = {}, QObject* parent = nullptr) : QObject(parent), text_(std::move(text)) {}

    const QString& text() const { return text_; }
    void setText(const QString& text)
    {
        if (text == text_) {
            return;
        }
        text_ = text;
        emit textChanged(text_);
    }

signals:
    void textChanged(const QString& text);

private:
    QString text_;
};

}  // namespace plenora
