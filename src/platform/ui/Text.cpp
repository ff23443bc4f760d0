/*
 * Registers the label's own fields by name, then passes the same list to DescribeGraphic.
 */
#include "platform/ui/Text.h"

namespace mf {

void Text::Describe(FieldList& f) {
    f.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing);
    DescribeGraphic(f);
}

}  // namespace mf
