#include "output/listing_texts.h"

namespace korvanth {

namespace {

constexpr DestinationTexts discTexts{
    "          Page   ",
    "Single Systems   ",
    "Total Satellites in Quadrant are   ",
    {
        "   Empty Space                     =   ",
        "   Variable Pulsar                 =   ",
        "   Nebulae                         =   ",
        "   Radiation Zone                  =   ",
        "   Heat Zone                       =   ",
        "   Gravity Waves                   =   ",
        "   Black Hole                      =   ",
        "   Dust Clouds                     =   ",
        "   Asteroid Fields                 =   ",
        "   Ion Storm Field                 =   ",
        "   Wormhole                        =   ",
        "   Dust Cloud & Asteroids          =   ",
        "   Nebulae & Gravity Wave          =   ",
        "   Ion Storms & Heat Zone          =   ",
        "   Heat & Radiation Zone           =   ",
        "   Nebulae-Rad-Heat-Dust-Asteroid  =   ",
    },
};

constexpr DestinationTexts printerTexts{
    "        Page   ",
    "Single Systems    ",
    "Total Satellites in Quadrant are  ",
    {
        "   Empty Space                        =   ",
        "   Variable Pulsar                    =   ",
        "   Nebulae  ......................... =   ",
        "   Radiation Zone                     =   ",
        "   Heat Zone                          =   ",
        "   Gravity Waves  ................... =   ",
        "   Black Hole                         =   ",
        "   Dust Clouds                        =   ",
        "   Asteroid Fields .................. =   ",
        "   Ion Storm Field                    =   ",
        "   Wormhole                           =   ",
        "   Dust Cloud & Asteroids ........... =   ",
        "   Nebulae & Gravity Waves            =   ",
        "   Ion Storms & Heat Zone             =   ",
        "   Heat & Radiation Zone ............ =   ",
        "   Nebulae-Rad-Heat-Dust-Asteroids    =   ",
    },
};

}  // namespace

const DestinationTexts& destinationTexts(Destination destination) {
    return destination == Destination::Printer ? printerTexts : discTexts;
}

}  // namespace korvanth
