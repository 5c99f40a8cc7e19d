// Whole-data moves between stores: restoring a backup, and a copy for work off the interface thread.

#include "hotel_store.h"

namespace rivanta {

namespace {

RecordList sharedVersions(const RecordList &records)
{
    RecordList copy;
    copy.reserve(records.size());
    for (const RecordPtr &record : records)
        copy.push_back(std::make_shared<Record>(record->version()));
    return copy;
}

}  // namespace

QFuture<void> HotelStore::replaceData(const HotelStore &source)
{
    // Fresh cells: a page or dialog still holding a record of the old data must not see it turn
    // into a stay of the backup.
    m_floors = sharedVersions(source.m_floors);
    m_rooms = sharedVersions(source.m_rooms);
    m_reservations = sharedVersions(source.m_reservations);
    m_hotelInfo->replace(source.m_hotelInfo->json());
    m_nextReceiptNumber = source.m_nextReceiptNumber;
    m_nextInvoiceNumber = source.m_nextInvoiceNumber;
    return save();
}

void HotelStore::copyDataOf(const HotelStore &source)
{
    m_floors = sharedVersions(source.m_floors);
    m_rooms = sharedVersions(source.m_rooms);
    m_reservations = sharedVersions(source.m_reservations);
    m_hotelInfo = std::make_shared<Record>(source.m_hotelInfo->version());
    m_nextReceiptNumber = source.m_nextReceiptNumber;
    m_nextInvoiceNumber = source.m_nextInvoiceNumber;
    m_darkMode = source.m_darkMode;
}

}  // namespace rivanta
