/*
 * Resolves function codes to window registrations kept in one process-wide list, where a later
 * addition shadows an earlier one for the same codes. It also splits a picked row's text into its
 * ID and its batch.
 */
#include "frame/core/window_registry.h"

qlonglong TPickResult::id() const
{
    bool ok = false;
    // For "12,A7" the first section gives 12; a first section such as "abc" does not parse and
    // yields 0.
    const qlonglong value = m_text.section(QLatin1Char(','), 0, 0).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QString TPickResult::batch() const { return m_text.section(QLatin1Char(','), 1); }

void TWindowRegistry::add(TWindowRegistration registration) { m_entries.push_back(std::move(registration)); }

const TWindowRegistration* TWindowRegistry::find(TWindowEntry entry, int code) const
{
    // Walking backwards makes the latest matching registration win.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->entry == entry && code >= it->first && code <= it->last)
            return &*it;
    return nullptr;
}

int TWindowRegistry::rightCode(TWindowEntry entry, int code) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->entry == entry && code >= it->first && code <= it->last && it->rightCode != 0)
            return it->rightCode;
    return code;
}

TWindowRegistry& WindowRegistry()
{
    static TWindowRegistry registry;
    return registry;
}
