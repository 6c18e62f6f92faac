#pragma once

#include <QString>

// The kinds of master data kept in tables of their own and referenced by ID:
// what the complex list shows for each and how it searches them.

struct TBase2InfoKind {
    int code;
    const char* caption;   // window caption; also the key of the saved layout
    const char* fields;    // list columns after the hidden ID column
    const char* captions;
    const char* widths;
    const char* sumFields;  // columns with a sum footer
    const char* kindTable;  // the table a new child row's parent count is kept in
};

// The kind of a code, nullptr when the code is none of 41-46, 51, 52, 57, 58, 112.
const TBase2InfoKind* FindBase2InfoKind(int Code);

// The list query of a kind; subjectClass (1-5) and extraWhere apply to subjects (46).
QString Base2InfoQuery(int Code, int subjectClass, const QString& extraWhere);

// The dataset filter a search text gives in pick mode; empty for an empty text.
// Latin letters only also match the start of PinYin; goods match BarCode too;
// for the goods of one warehouse (112) the text is the warehouse ID. The text
// is matched literally: its wildcards are bracketed and its quotes doubled.
QString Base2InfoSearchFilter(int Code, const QString& text);

// The subject classes shown as tabs of the subject list, ClassID 1 to 5.
QString SubjectClassCaption(int classId);
