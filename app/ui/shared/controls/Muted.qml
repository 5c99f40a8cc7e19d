import Rivanta

HotelText {
    size: 11
    color: HotelApp.theme.muted
}
