/*
 * Keeps two marks on Qt objects as dynamic properties: a Boolean marking a QLabel as a skin label,
 * and a free integer tag.
 */
#include "platform/ui/control_marks.h"

#include <QLabel>
#include <QVariant>

namespace ui {

namespace {
constexpr auto kSkinLabel = "qvSkinLabel";
constexpr auto kTag = "Tag";
}  // namespace

void setSkinLabel(QLabel* label, bool skin) { label->setProperty(kSkinLabel, skin); }

bool isSkinLabel(const QObject* object)
{
    // Only a QLabel counts, and a label never marked reads false.
    return qobject_cast<const QLabel*>(object) && object->property(kSkinLabel).toBool();
}

QLabel* newSkinLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setSkinLabel(label);
    return label;
}

// An unset property gives an invalid QVariant, which toInt reads as 0.
int tagOf(const QObject* object) { return object->property(kTag).toInt(); }

void setTag(QObject* object, int tag) { object->setProperty(kTag, tag); }

}  // namespace ui
