#!/usr/bin/env python3
"""Writes the trainer's 950 practice texts: the files P0 .. P9 (no extension).

Usage: gen_practice_texts.py [OUTPUT_FOLDER]

Without an argument the files go to the data folder beside this tools folder.
P0 .. P8 get 100 lines each and P9 gets 50: line k of Pn is practice text
100 * n + k. Every line is plain ASCII ended by LF, 100 to 400 characters long,
and holds only letters, digits, spaces and the signs , . / ? = : ; + - * that
the trainer sounds. "|" (a pause mark for the sender) and "@" (a run of dits)
never appear.

All words, sentences and patterns are this file's own. The output depends only
on this file: it uses its own small pseudo-random generator instead of Python's
random module, whose algorithms are free to change between Python versions.
Standard library only.
"""

import os
import re
import sys

ALLOWED = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,./?=:;+-*")
MIN_LEN = 100
MAX_LEN = 400
FILES = 10
TEXTS_PER_FILE = 100
TOTAL = 950


# --------------------------------------------------------------------------
# Pseudo-random numbers: SplitMix64, fixed forever so the texts never change.
# --------------------------------------------------------------------------

MASK = (1 << 64) - 1


class Rng:
    """Deterministic generator (SplitMix64) with the few draws the texts need."""

    def __init__(self, seed):
        self.state = seed & MASK

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next64() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def chance(self, p):
        return self.next64() < int(p * (1 << 64))

    def choice(self, seq):
        return seq[self.below(len(seq))]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]

    def sample(self, seq, k):
        items = list(seq)
        self.shuffle(items)
        return items[:k]


# --------------------------------------------------------------------------
# Word lists
# --------------------------------------------------------------------------

PEOPLE = [
    ("Anna", "she", "her"), ("Tom", "he", "his"), ("Maria", "she", "her"),
    ("Peter", "he", "his"), ("Jane", "she", "her"), ("Carlos", "he", "his"),
    ("Ingrid", "she", "her"), ("Sam", "he", "his"), ("Rosa", "she", "her"),
    ("Ivan", "he", "his"), ("Helen", "she", "her"), ("Omar", "he", "his"),
    ("Lucy", "she", "her"), ("Jack", "he", "his"), ("Eva", "she", "her"),
    ("Hugo", "he", "his"), ("Nora", "she", "her"), ("Felix", "he", "his"),
    ("Clara", "she", "her"), ("David", "he", "his"), ("Greta", "she", "her"),
    ("Paul", "he", "his"), ("Mei", "she", "her"), ("Ravi", "he", "his"),
    ("Olga", "she", "her"), ("Ben", "he", "his"), ("Kate", "she", "her"),
    ("Leo", "he", "his"), ("Sara", "she", "her"), ("Mark", "he", "his"),
    ("Alice", "she", "her"), ("Frank", "he", "his"), ("Lena", "she", "her"),
    ("Victor", "he", "his"), ("Ruth", "she", "her"), ("Emil", "he", "his"),
]

TOWNS = [
    "Ashford", "Bramley", "Castleton", "Dunmore", "Eastwick", "Fairhaven", "Glenrock",
    "Hollybrook", "Kingsbridge", "Larkfield", "Millbrook", "Northam", "Oakridge",
    "Pembury", "Redcliff", "Stonehaven", "Thornbury", "Upton", "Westmere", "Wynford",
    "Ambleside", "Brixham", "Coldwater", "Deepdale", "Elmstead", "Foxton", "Greyfriars",
    "Harwood", "Ironbridge", "Lowmoor",
]

CITIES = [
    "Lisbon", "Prague", "Vienna", "Oslo", "Dublin", "Madrid", "Helsinki", "Krakow",
    "Lyon", "Bergen", "Zurich", "Porto", "Ghent", "Seville", "Turin", "Tallinn",
    "Edinburgh", "Munich", "Salzburg", "Geneva", "Riga", "Bologna", "Cork", "Bruges",
]

# A temperate town near 50 degrees north: typical daily high (C) and daylight per month.
TYPICAL_HIGH = [3, 4, 8, 12, 16, 20, 22, 21, 17, 12, 7, 4]
DAYLIGHT_MINUTES = [490, 580, 690, 810, 915, 975, 950, 860, 740, 620, 520, 470]

WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
MONTHS3 = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]

THINGS_BOUGHT = [
    "a jar of honey", "a second-hand book", "a bag of plums", "a new pair of boots",
    "a loaf of rye bread", "a small brass key", "an old radio valve", "a map of the coast",
    "a box of candles", "a wooden spoon", "a tin of tea", "a pot of basil",
    "a roll of copper wire", "a warm wool hat", "a bunch of tulips", "a wedge of cheese",
]

PLACES_VISITED = [
    "museum", "harbour", "old market", "castle garden", "cathedral", "botanic garden",
    "railway museum", "art gallery", "flea market", "riverside park", "town library",
    "clock tower",
]

WX_ADJ = ["bright and cold", "grey but dry", "wet and windy", "warm and still", "misty",
          "sunny with a light breeze", "cloudy", "cool and clear", "stormy", "mild"]

HOBBIES = ["chess", "gardening", "bird watching", "woodwork", "photography", "baking",
           "sailing", "hill walking", "model railways", "astronomy", "knitting", "fishing"]

BIRDS = ["blackbird", "thrush", "robin", "wren", "song thrush", "skylark", "chaffinch", "goldfinch"]
PERCHES = ["top of the ash tree", "garden wall", "old barn roof", "telephone wire", "gate post",
           "chimney pot", "washing line", "holly bush"]

FOODS = ["apple pie", "fresh bread", "a fish pie", "a big lasagne", "plum cake", "cheese scones",
         "roast vegetables", "a tray of flapjacks", "an onion tart", "a rhubarb crumble"]


# --------------------------------------------------------------------------
# Plain-language passages, grouped by subject. Sentences of a group are kept in
# the order written here, so a passage reads as one small story.
# --------------------------------------------------------------------------

PROSE = {
    "morning": [
        "The alarm went off at {clock}, and {p} lay still for a minute, listening to the rain on the roof.",
        "Breakfast was toast, a boiled egg and a large mug of tea.",
        "The kettle clicked off just as the post dropped through the door.",
        "On the way to the bus stop a neighbour waved from her garden gate.",
        "The morning paper had a long story about the new bridge over the river.",
        "Monday mornings are easier when the coffee is strong and the radio is on.",
        "By eight the street was busy with children walking to school.",
        "The cat sat on the windowsill, watching the sparrows at the feeder.",
        "The bus was late again, so everyone at the stop talked about the weather.",
    ],
    "market": [
        "The market opens at seven on {day}s, and the best bread is gone by nine.",
        "A farmer from the hills sells honey, eggs and goat cheese at the corner stall.",
        "Apples were two for one, so we bought a whole bag.",
        "The fishmonger called out the prices of the day over the noise of the crowd.",
        "Fresh herbs, ripe tomatoes and a loaf of rye bread: lunch was sorted.",
        "The baker lets children watch through the window as the dough is shaped.",
        "There was a queue at the cheese counter, but nobody minded waiting.",
        "We paid with small coins and carried everything home in a cloth bag.",
        "Prices have gone up again; a jar of good coffee now costs more than a paperback.",
    ],
    "home": [
        "The kitchen tap had dripped for a week before anyone fixed it.",
        "{p} painted the fence on Saturday, and of course the rain came on Sunday.",
        "Half the evening went on finding the right screwdriver.",
        "The old clock in the hall needs winding every eighth day.",
        "We cleared out the attic and found a box of letters from the 1950s.",
        "The lamp flickered, so {p} changed the bulb and checked the plug.",
        "A squeaky door is cured by a drop of oil and a little patience.",
        "New curtains made the small back room look twice as big.",
        "The wood stove kept the whole house warm through the coldest week of the year.",
    ],
    "office": [
        "The meeting ran late, as meetings always do.",
        "{p} has a desk by a window with a view of the car park and one brave tree.",
        "The printer jammed twice before lunch and once after it.",
        "Most of the team works from home on Fridays.",
        "{p} keeps a list of small jobs on a card in {p.his} shirt pocket.",
        "The new computer is fast, but it asks for a password every ten minutes.",
        "At five the office empties in a rush of coats and umbrellas.",
        "A plate of biscuits in the kitchen is the quickest way to find out who is in today.",
    ],
    "evening": [
        "After supper the family played cards at the kitchen table.",
        "Grandfather told the story of the great flood once again, and nobody stopped him.",
        "The children built a fort of cushions and refused to leave it.",
        "We read aloud for half an hour before the lights went out.",
        "A quiet evening at home is sometimes the best plan of all.",
        "The dog knows exactly when it is time for the last walk of the day.",
        "Outside, the street lamps hummed and a late train rumbled over the viaduct.",
        "{p} tuned the old radio to a distant station and let the music fade in and out.",
    ],
    "forest": [
        "The path wound between tall pines, and the air smelled of resin.",
        "A woodpecker drummed somewhere high above us.",
        "Moss covered the north side of every stone and fallen log.",
        "In autumn the beech trees turn the colour of old copper.",
        "We sat on a stump and listened: wind, birds and a distant stream.",
        "A deer stepped out of the bracken, looked at us and vanished again.",
        "Mushrooms had pushed up through the leaves after a night of rain.",
        "The oak at the edge of the wood is said to be four hundred years old.",
        "By the time we reached the clearing the sun had found a gap in the clouds.",
    ],
    "coast": [
        "The tide was out, leaving wide sands shining in the evening light.",
        "Gulls followed the fishing boat all the way into the harbour.",
        "Waves broke white on the rocks below the lighthouse.",
        "{p} collected smooth grey pebbles and one piece of green sea glass.",
        "The ferry left on time, rolling gently in the long swell.",
        "At low water you can walk out to the little island and back.",
        "A seal watched us from the water, its head like a wet black ball.",
        "The salt wind made our faces sting and our hair stiff.",
        "Lights came on along the pier as the fishing fleet headed out for the night.",
    ],
    "mountains": [
        "The climb to the hut took four hours, the last one in thick cloud.",
        "Above the tree line the wind grew sharp and steady.",
        "From the summit we could see three lakes and a long line of snowy peaks.",
        "Marmots whistled a warning as we crossed the high meadow.",
        "The way down was harder on the knees than the way up.",
        "A cairn of stones marked the path where it crossed the bare rock.",
        "Mountain weather changes fast, so always carry a warm layer and a map.",
        "That night the hut warden served soup, bread and a slice of cheese to every walker.",
    ],
    "garden": [
        "The first snowdrops came up in the last week of January.",
        "A robin follows the spade, waiting for worms.",
        "Tomatoes need sun, water and a little patience.",
        "The beans climbed their poles faster than we could pick them.",
        "A blackbird sang from the chimney pot until it was nearly dark.",
        "We left a corner of the lawn uncut for the bees and butterflies.",
        "Swallows arrive in spring and gather on the wires before they leave in September.",
        "An owl called twice from the orchard just after midnight.",
        "The compost heap is the warmest place in the garden on a frosty morning.",
    ],
    "night sky": [
        "On a clear night, far from town lights, the Milky Way is easy to see.",
        "The moon rose orange and huge over the hills.",
        "Jupiter was bright in the east, with four tiny moons beside it in the small telescope.",
        "We counted eleven shooting stars in one hour.",
        "The Pole Star stays in place while the rest of the sky turns around it.",
        "Northern lights are caused by particles from the sun striking the upper air.",
        "The same storms on the sun that light up the aurora can close the short wave bands for days.",
        "Before dawn the planet Venus shone low in the east like a lamp.",
    ],
    "weather": [
        "A cold front is expected tonight, with heavy showers and a sharp drop in temperature.",
        "Morning fog will lift by ten, leaving a bright and mild afternoon.",
        "The wind backed to the south west and the first drops of rain began to fall.",
        "Frost formed on the car windows for the first time this autumn.",
        "Thunder rolled around the valley for an hour, but the storm never reached us.",
        "Snow fell all night, and by morning the lane had vanished under a white blanket.",
        "Summer heat made the tar soft on the road and the dogs lazy in the shade.",
        "The barometer fell fast all afternoon: a sure sign of a gale.",
        "A rainbow stood over the harbour as the shower moved out to sea.",
        "Static crashes on the low bands often mean a thunderstorm within a few hundred kilometres.",
    ],
    "grey day": [
        "It was one of those grey, still days when smoke rises straight up from the chimneys.",
        "Nobody was in a hurry; even the river seemed to move slowly.",
        "By noon a thin drizzle had started, the kind that soaks you without your noticing.",
        "The gulls stood on the roofs facing into the wind.",
        "Indoors, the radio crackled with distant stations, and the band sounded quiet and clean.",
        "It was a perfect day for tea, a good book and a long practice session.",
    ],
    "train": [
        "The train left the city on time and soon ran beside a wide, slow river.",
        "We had a table seat, a flask of coffee and a map spread out between us.",
        "At the border the guard checked our tickets and wished us a good journey.",
        "The night train rocked us to sleep somewhere south of the mountains.",
        "Every small station had flower boxes and a clock that was exactly right.",
        "The last part of the trip was by bus, on a road that climbed in tight bends.",
        "{p} watched the fields go by and tried to read the names of the villages.",
        "We arrived in {city} just as the street lights came on.",
    ],
    "cycling": [
        "We cycled forty kilometres along the canal towpath without seeing a single car.",
        "A puncture near the village gave us a good excuse for tea and cake.",
        "The youth hostel had bunk beds, a big kitchen and a view of the lake.",
        "Our bags were lighter on the second day, because we had eaten most of the food.",
        "A long hill at the end of the day felt twice as steep as it looked on the map.",
        "The wind was behind us all the way home, which almost never happens.",
        "{p} fixed a loose chain with a stick and a bit of string, and it held for fifty kilometres.",
    ],
    "holiday": [
        "In the old town the streets were too narrow for cars and full of little cafes.",
        "The guide book was out of date, but the people were friendly and the bread was good.",
        "We sent a postcard home from every town with a post office.",
        "A ferry crossing at dawn is a fine way to start a holiday.",
        "{p} always packs a small radio, a length of wire and a key, just in case.",
        "From the hotel balcony {p} strung a thin wire and worked stations all over Europe with five watts.",
        "On the last evening we ate by the harbour and watched the boats come in.",
        "The best souvenir was a photograph of the whole group, sunburnt and smiling.",
    ],
    "telegraph": [
        "Samuel Morse and Alfred Vail built their electric telegraph in the 1830s and 1840s.",
        "The first public telegraph line between Washington and Baltimore opened in 1844.",
        "Early operators read the code from marks on a paper tape, but many soon learned to read it by ear.",
        "The code we use today is the international version, agreed in Europe in the middle of the nineteenth century.",
        "From 1866 a cable on the floor of the Atlantic carried messages between Europe and America.",
        "Railway stations, newspapers and banks all came to depend on the telegraph.",
        "A good telegraphist could send and receive all day, hour after hour, without a mistake.",
        "The sounder clicked twice for every element, and the operator heard the code in the spaces between the clicks.",
    ],
    "wireless": [
        "Guglielmo Marconi received wireless signals across the Atlantic in December 1901.",
        "The signal heard in Newfoundland was the letter S, three dots, sent again and again.",
        "SOS was adopted as the international distress signal in 1906 and came into force two years later.",
        "Before SOS, many ships used CQD as their call for help.",
        "When the Titanic struck an iceberg in April 1912, her operators sent both CQD and SOS.",
        "Radio amateurs first made two-way contact across the Atlantic on short waves in 1923.",
        "Spark transmitters filled the air with broad, rough signals until valve sets with clean tones replaced them.",
        "Ships at sea kept a watch on 500 kHz for Morse distress calls for most of the twentieth century.",
        "The Morse watch at sea ended in 1999, when satellite systems took over.",
    ],
    "ham radio": [
        "The shack is a corner of the spare room with a desk, a rig and a wall of QSL cards.",
        "Low power operating, called QRP, means five watts or less and a lot of patience.",
        "A half wave dipole for 40 metres is about twenty metres long.",
        "Portable operators carry a small rig, a battery and a wire up a hill to work stations far away.",
        "Propagation on the higher bands follows the eleven year cycle of sunspots.",
        "The grey line, the band of twilight around the earth, often brings long distance openings.",
        "Morse gets through when voice signals fade into the noise.",
        "A good operator sends at a speed the other station can copy.",
        "Club nights are for swapping parts, stories and advice.",
    ],
    "field day": [
        "Field Day means tents, a generator, wire antennas and a lot of coffee.",
        "We put up a dipole between two oaks and a vertical in the middle of the meadow.",
        "The logging computer ran on a car battery, and the kettle ran on gas.",
        "Night shifts are quiet: just the operator, the headphones and a steady stream of calls.",
        "By Sunday afternoon we had made over a thousand contacts.",
        "Packing up in the rain took twice as long as setting up in the sun.",
        "{p} made the last contact of the weekend with a station on a mountain top in {city}.",
    ],
    "keys": [
        "A straight key, a bug and an electronic keyer all send the same code; only the hand movements differ.",
        "The semi-automatic bug makes its dits by itself with a swinging arm and a weight.",
        "With a paddle and a keyer, one side sends dits and the other sends dahs.",
        "Many operators can recognise a friend by the rhythm of the fist, long before the call sign.",
        "A heavy base keeps a key from walking across the desk.",
        "Set the gaps of a straight key too small and it feels hard; set them too wide and it feels slow.",
        "An old key from a ship still works as well as the day it was made.",
    ],
    "learning": [
        "Learn each character as a sound, not as dots and dashes on paper.",
        "Ten minutes a day is worth more than two hours once a week.",
        "Do not count the dits; let the rhythm of each letter become familiar.",
        "When you miss a letter, let it go and catch the next one.",
        "Copying a few letters behind comes with practice.",
        "Sending practice helps receiving, and receiving helps sending.",
        "Short words like THE, AND and FOR soon sound like single sounds.",
        "A plateau is normal; keep practising and the next step will come.",
        "Use a speed at which you copy about nine letters out of ten.",
        "Listening on the air is the best teacher of all.",
    ],
    "speed": [
        "The word PARIS is used to measure speed, because it is as long as an average word.",
        "At 12 words per minute one dit lasts a tenth of a second.",
        "Farnsworth timing is named after Donald R. Farnsworth, who promoted it for learners.",
        "Characters sent fast with long gaps between them teach the ear the sound of each letter.",
        "As copying improves, the gaps are made shorter until text and character speed meet.",
        "In the 1930s Ludwig Koch proposed learning at full speed from the start, adding one character at a time.",
        "Most learners pass 10 words per minute after a few weeks of steady practice.",
    ],
    "food": [
        "Fresh bread, butter and strawberry jam are hard to beat.",
        "The soup simmered all afternoon with carrots, onions, barley and a bay leaf.",
        "{p} makes pancakes every Sunday, thin ones with lemon and sugar.",
        "A good curry takes time: the onions must cook slowly until golden.",
        "We picked blackberries along the lane and made a crumble.",
        "Porridge with honey and a few nuts keeps you warm until lunch.",
        "Homemade pizza is a family event; everyone chooses their own topping.",
        "Cheese, pickles and crusty bread make a perfect lunch on a walk.",
        "Coffee is the fuel of most night-time contest operators.",
    ],
    "harvest": [
        "The apple tree gave so much fruit this year that we made juice, pies and chutney.",
        "Pumpkins lay in the field like orange stones.",
        "Onions were plaited and hung to dry in the shed.",
        "The first frost sweetens the parsnips, or so they say.",
        "Jars of plum jam stood in rows on the pantry shelf.",
        "{p} gave the neighbours a basket of beans, and they sent back a jar of honey.",
    ],
    "sport": [
        "The local team won three to one after a hard match in the rain.",
        "{p} runs five kilometres every morning before work.",
        "The cycle race passed through the village at great speed and was gone in a minute.",
        "Our chess club meets on Tuesday evenings above the library.",
        "The swimming pool opens at six for the early lengths.",
        "The winning goal came in the last minute, and the crowd went wild.",
        "The marathon runners crossed the bridge in a long, colourful line.",
        "The tennis match went to a fifth set and finished after dark.",
        "Skiers were out on the slopes as soon as the lifts opened.",
    ],
    "sailing": [
        "Sailing needs a steady wind, a good crew and a watchful eye on the sky.",
        "We left the harbour on the morning tide with two reefs in the mainsail.",
        "Spray came over the bow every few seconds, cold and bright.",
        "By noon the wind had eased and we shook out the reefs.",
        "The skipper listened to the shipping forecast twice a day.",
        "At night the masthead light swung against the stars.",
        "We tied up in a small fishing port, tired, salty and very hungry.",
    ],
    "science": [
        "Light travels about three hundred thousand kilometres in one second.",
        "A radio wave is light of a colour our eyes cannot see.",
        "The wavelength in metres is about three hundred divided by the frequency in megahertz.",
        "Georg Ohm found in 1827 that voltage equals current times resistance.",
        "The ionosphere bends short waves back to earth, so signals can hop around the world.",
        "Water boils at a lower temperature on a high mountain.",
        "A compass needle points to the magnetic pole, not the geographic one.",
        "Sound travels about 340 metres per second in air at room temperature.",
        "The transistor, invented in 1947, made small portable radios possible.",
    ],
    "animals": [
        "The dog barked at the postman, then wagged its tail.",
        "Horses in the next field came to the fence for carrots.",
        "A fox crossed the road in the headlights, quick and silent.",
        "Hedgehogs sleep through the winter in piles of dry leaves.",
        "The cat brought home a mouse and left it on the doormat as a gift.",
        "Bats hunt insects at dusk by the echoes of their own calls.",
        "A heron stood still as a statue at the edge of the pond.",
        "Our parrot can whistle the first bars of a song and say hello to visitors.",
        "Ants carried crumbs across the path in a long, busy line.",
    ],
    "town": [
        "The old town hall has a clock tower that chimes every quarter hour.",
        "Trams rattle along the main street from dawn until midnight.",
        "A new library opened last month with a room full of computers.",
        "The museum has a whole floor of early radios and telegraph keys.",
        "Street lights came on one by one as evening fell.",
        "Cafes put tables out on the square as soon as the sun shines.",
        "The bridge is closed for repairs, so the buses go the long way round.",
        "From the tower you can see the river, the cathedral and the hills beyond.",
    ],
    "music": [
        "The choir practises on Thursdays in the church hall.",
        "{p} learned the guitar from books and old records.",
        "The concert started late but ended with three encores.",
        "A brass band played in the park every Sunday in summer.",
        "Rhythm matters in Morse just as it does in music: each character has its own tune.",
        "The piano needs tuning, but it still sounds fine for songs at Christmas.",
        "Street musicians played a waltz while the pigeons walked in circles.",
    ],
    "seasons": [
        "Spring came late this year, but it came all at once.",
        "Long summer evenings are made for walks and listening to the crickets.",
        "In autumn the lanes are full of fallen leaves and the smell of wood smoke.",
        "Winter evenings are ideal for a long session on the low bands.",
        "The village fair is held on the first Saturday of August.",
        "A new year is a good time to start a practice plan and stick to it.",
        "The clocks went back last night, and the dark evenings are here again.",
    ],
    "library": [
        "The reading room was silent apart from the turning of pages.",
        "{p} found an old handbook on radio with pencil notes in the margins.",
        "Maps of the county from 1890 show roads that are now only footpaths.",
        "The librarian knows where everything is, even the books that are in the wrong place.",
        "Children sat on the floor of the corner with picture books about trains and ships.",
        "A notice by the door asked for volunteers to help on Saturday mornings.",
    ],
    "repair": [
        "The old receiver had been silent for thirty years.",
        "{p} cleaned the dust out with a soft brush and checked every valve.",
        "Two of the paper capacitors had dried out, so {p} replaced them.",
        "When the set was switched on, it hummed, warmed up and slowly came to life.",
        "The dial lamp glowed orange, and a distant station drifted in.",
        "A little contact cleaner on the volume control stopped the crackle.",
        "Now the radio sits on the kitchen shelf and plays every morning.",
    ],
    "rain": [
        "Rain drummed on the tin roof of the shed all afternoon.",
        "Puddles filled the ruts of the farm track, each one holding a piece of grey sky.",
        "{p} ran for the bus with a newspaper over {p.his} head.",
        "The gutters overflowed, and the garden path became a small stream.",
        "Umbrellas opened along the high street the moment the first drops fell.",
        "By evening the rain had washed the air clean, and the hills looked close enough to touch.",
        "Wet weather is radio weather: the antenna stays up and the operator stays in.",
        "Snails came out in their hundreds to enjoy the damp.",
    ],
    "snow": [
        "The first snow of the year fell quietly during the night.",
        "Children dragged sledges up the hill behind the church.",
        "Every footstep squeaked in the dry, cold snow.",
        "{p} cleared the path with a shovel, then cleared it again an hour later.",
        "Icicles as long as an arm hung from the eaves.",
        "The village was silent; even the traffic seemed to whisper.",
        "Snow on the wire antenna made it sag, but the signals were as strong as ever.",
        "A {bird} sat on the handle of the spade, dark against the white.",
    ],
    "river": [
        "The river ran high and brown after the storms in the hills.",
        "A kingfisher flashed past, a streak of blue just above the water.",
        "Anglers sat along the bank under green umbrellas, waiting patiently.",
        "We hired a rowing boat for an hour and drifted for most of it.",
        "The old mill wheel no longer turns, but the water still rushes beneath it.",
        "Swans nested on the little island below the weir.",
        "Willows trailed their branches in the current.",
        "At dusk the mist rose off the water and hid the far bank.",
    ],
    "kitchen": [
        "The kitchen smelled of onions, garlic and fresh coffee.",
        "{p} chopped the vegetables while the radio played quietly on the shelf.",
        "A pot of stew bubbled on the back of the stove.",
        "The oven timer rang at the same moment as the telephone.",
        "Flour got everywhere: on the table, on the floor and on the cat.",
        "The best conversations happen in the kitchen, not in the living room.",
        "Washing up is quicker with two people and a good story.",
        "There is always room for one more at the kitchen table.",
    ],
    "school": [
        "The school bell rang, and the playground emptied in seconds.",
        "Our teacher wrote the date in large letters at the top of the board.",
        "In the science lesson we built a simple receiver from a coil, a crystal and an earphone.",
        "{p} was always the first to put a hand up and the last to leave.",
        "Lunch was soup, bread and an apple, eaten in a noisy hall.",
        "The school trip to the coast is still remembered thirty years later.",
        "Homework was done at the kitchen table, with help from anyone who passed.",
        "On the last day of term the whole class sang, badly but happily.",
    ],
    "flying": [
        "The small plane taxied to the end of the grass strip and turned into the wind.",
        "Radio beacons for aircraft send their short identifiers in Morse, over and over.",
        "Pilots learn to check a beacon by its Morse letters before they trust it.",
        "From two thousand feet the fields looked like a patchwork quilt.",
        "The landing was smooth, and the instructor said nothing, which was high praise.",
        "Clouds below us glowed pink in the evening sun.",
        "A glider circled silently over the ridge, riding the warm air.",
        "{p} got {p.his} pilot licence at sixty and flies every fine Sunday.",
    ],
    "coast radio": [
        "Coast stations once listened around the clock for calls from ships.",
        "Radio officers on merchant ships sent position reports at fixed hours every day.",
        "The old coast station is now a museum, its masts still standing on the cliff.",
        "Lighthouses are known by the pattern of their flashes, as a Morse character is known by its rhythm.",
        "Weather reports from ships helped forecasters long before there were satellites.",
        "The radio room was small, warm and full of the smell of hot valves.",
        "A ship in fog sounded its horn every two minutes and kept a sharp lookout.",
        "When the last coast station closed, its operators sent a final message of thanks to the ships.",
    ],
    "camping": [
        "We pitched the tent in the last light, just before the rain began.",
        "Dinner was pasta cooked on a tiny stove and eaten straight from the pan.",
        "An owl hooted from the woods while we lay awake listening to the night.",
        "In the morning the grass was white with dew and the tent was soaked.",
        "{p} boiled water for tea while the rest of us pretended to be asleep.",
        "A campfire, a guitar and a sky full of stars: who needs a hotel?",
        "We packed up quickly and left nothing behind but footprints.",
        "A small radio and a wire in a tree brought the whole world to our campsite.",
    ],
    "museum": [
        "The museum opens at ten, and on Sundays entry is free.",
        "In the first hall stood a huge spark transmitter, taller than a person.",
        "A glass case held a telegraph key that was used on a railway line for fifty years.",
        "Children pressed buttons to hear their own names in Morse code.",
        "The guide said that operators once sent thousands of words a day by hand.",
        "Upstairs were radios from every decade, from crystal sets to transistor portables.",
        "We left through the gift shop with a postcard and a small brass key.",
    ],
    "post": [
        "The postman comes at eleven, whistling the same tune every day.",
        "A parcel arrived from abroad, covered in colourful stamps.",
        "{p} still writes letters by hand, with a fountain pen and blue ink.",
        "QSL cards arrive in bundles from the bureau a few times a year.",
        "Inside the envelope was a photograph and a short, friendly note.",
        "The little post office also sells bread, stamps and fishing bait.",
        "A letter takes three days to cross the country; a radio signal takes a fraction of a second.",
    ],
    "workshop": [
        "The workshop smelled of sawdust, oil and hot solder.",
        "{p} cut the aluminium tube to length and filed the ends smooth.",
        "Every tool has its place on the wall, outlined in black paint.",
        "A good solder joint is smooth and shiny, not grey and lumpy.",
        "Measure twice and cut once is the oldest advice in the workshop.",
        "The new mast went together in one afternoon, with only one bruised thumb.",
        "Small parts fall on the floor and disappear for ever.",
        "By midnight the little transmitter was finished, and it worked the first time.",
    ],
    "farm": [
        "The farmer was up at five to milk the cows.",
        "Tractors crawled across the fields, followed by clouds of gulls.",
        "Hay bales stood in neat rows, drying in the sun.",
        "Chickens scratched in the yard while the dog slept in the shade.",
        "The lambs were born in March, in a week of sleet and wind.",
        "{p} mended the fence along the top field before the cattle went out.",
        "In August the combine worked late into the night under bright lights.",
        "Fresh milk, still warm, tastes nothing like the milk from the shop.",
    ],
    "road trip": [
        "We set off before dawn to beat the traffic.",
        "The road followed the coast, with the sea on one side and cliffs on the other.",
        "At a roadside cafe we had the best sandwich of the whole trip.",
        "The map said two hours; the journey took four, with all the stops.",
        "{p} drove while {q} read out the directions, mostly correctly.",
        "A mobile antenna on the car roof kept us in touch with friends along the way.",
        "We stopped at a viewpoint and watched the clouds race over the valley.",
        "It was dark when we finally pulled into the drive, tired and happy.",
    ],
    "first licence": [
        "{p} passed the licence exam on the second try.",
        "A first call sign is like a first name: you never forget it.",
        "A club member lent {p} a rig until {p.he} could buy one.",
        "The first contact was short, nervous and full of mistakes, and it was wonderful.",
        "A log book with one line in it is the start of a long story.",
        "Old hands who help newcomers are the heart of every club.",
        "Within a month the wall of the shack had its first QSL cards.",
    ],
    "space": [
        "The first artificial satellite, launched in 1957, sent a simple beep that listeners around the world could hear.",
        "Some amateur satellites carry beacons that send their measurements in Morse.",
        "Astronauts on the space station sometimes talk to school children by radio.",
        "A satellite pass lasts only about ten minutes, so operators must be quick.",
        "Signals bounced off the moon come back about two and a half seconds later.",
        "Meteor trails can reflect radio signals for a second or two.",
        "On a dark night you can watch the space station cross the sky in a few minutes.",
    ],
    "birds": [
        "A {bird} was singing on the {perch} when we came out.",
        "The first cuckoo was heard in the wood on the last day of April.",
        "Geese flew over in a long wavering line, calling to each other.",
        "{p} keeps a notebook of every bird seen from the kitchen window.",
        "Starlings gathered over the reed beds in a cloud that twisted like smoke.",
        "A wren, tiny and loud, scolded us from the hedge.",
        "Some bird songs are easier to remember than Morse, and some are not.",
        "At dawn the whole garden rang with song; by nine it was quiet.",
    ],
}

# Whole small stories with slots; {p} is one person, {q} another.
STORIES = [
    "{p} took the early train to {city} on {day}. The journey took {n:2-5} hours and the weather was {wx}. {p.He} spent the afternoon in the {visit} and came home with {thing}.",
    "On {day} evening {p} switched on the radio and heard a weak station calling CQ. {p.He} answered twice, and the third time the other operator came back with a 559 report. It was {p.his} first contact in Morse.",
    "{p} and {q} met at the {visit} at {clock}. They had not seen each other for {n:3-12} years, and they talked until the caretaker came to lock the doors.",
    "The storm took down the wire antenna on {day} night. In the morning {p} climbed the ladder, found the broken end in the hedge and had the station back on the air before lunch.",
    "Every {day} {p} cooks {food} for the neighbours. This week the oven failed, so {q} lent {q.his} kitchen, and both families ate together.",
    "{p} has practised Morse for {n:3-9} weeks. At first the letters were a blur; now the short words come through clearly, and {p.he} can copy a slow text without stopping.",
    "When the power failed in {town}, the only news came from a battery radio in the shop. {p} wrote the messages on a board in the window, and half the village came to read them.",
    "{p} found an old key in a box at the flea market in {city}. It cost less than a coffee. After a clean and a new spring it works perfectly.",
    "The club met in {town} on {day}. {p} gave a talk on wire antennas, {q} brought cake, and everyone stayed an hour longer than planned.",
    "{p} walked up the hill behind {town} with a small rig in {p.his} rucksack. At the top {p.he} threw a wire over a branch and made {n:6-30} contacts before the rain came.",
    "{p} wanted to learn {hobby}, so {p.he} joined a class in {town}. The teacher was patient, the tea was strong, and after a month {p.he} was hooked.",
    "It snowed all {day}, so {p} stayed in and sorted {p.his} QSL cards by country. There were cards from {n:20-90} countries, some of them forty years old.",
    "{p} and {q} cycled from {town} to the coast, {n:30-80} kilometres in all. They ate chips on the sea wall and came back on the last train.",
    "On the first night of the holiday {p} heard a station from {city} on 20 metres. The signal was weak, but the rhythm was perfect, and every letter came through.",
    "The school in {town} invited {p} to show the pupils how Morse works. By the end of the lesson every child could send their own name.",
    "{p} keeps a diary of practice sessions: date, speed and score. In {month} the numbers climbed slowly; in the next month they jumped.",
    "A letter came from {city} on {day}. Inside was a QSL card with a painting of the harbour and a note in neat handwriting: thanks for the contact, hope to hear you again.",
    "The lighthouse keeper at {town} used to send the weather by Morse every three hours. {p} still has the old log book, full of wind, cloud and sea state.",
    "{p} tried to make bread without a recipe. The first loaf was flat, the second was hard, and the third was so good that {q} asked for the secret.",
    "{p} was halfway through a long contact when the cat walked across the keyer. The other operator sent back: copied a lot of E and T, is all well?",
    "{p} missed the last bus from {town} and walked home under a full moon. It took {n:2-3} hours, and {p.he} counted {n:4-9} owls on the way.",
    "At the {visit} in {city}, {p} met a retired ship radio officer. He still sends his name in Morse on the table with a finger when he is thinking.",
    "{p} hid a small transmitter in the woods near {town}, and the club members hunted for it with direction finders. {q} found it in {n:25-50} minutes, inside a hollow log.",
    "The fog was so thick on {day} that {p} could not see the end of the garden. The radio, though, was full of clear signals from far away.",
    "{p} teaches {q} one new letter every evening after supper. After {n:3-6} weeks they send each other short notes by tapping on the kitchen table.",
    "{p} kept bees for {n:5-30} years. The hives stand at the end of the orchard, and in a good summer they give more honey than the family can eat.",
    "On {day} the whole street held a party. {p} brought {food}, {q} brought a guitar, and the last guests left long after midnight.",
    "The ferry to the island was cancelled because of the gale, so {p} spent the night in {town} and worked the island station by radio instead.",
    "{p} found a box of old QSL cards in the attic. One came from a ship in the middle of the ocean, dated {n:1950-1979}, and signed in careful capitals.",
    "{p} set a goal: ten minutes of Morse before breakfast, every day in {month}. On the last day of the month {p.he} copied a whole text without a miss.",
]

Q_CODES = [
    ("QRL?", "is this frequency in use"),
    ("QRM", "interference from other stations"),
    ("QRN", "noise from static or storms"),
    ("QRO", "increase power"),
    ("QRP", "reduce power, or low power operating"),
    ("QRQ", "send faster"),
    ("QRS", "send more slowly"),
    ("QRT", "stop sending, closing down"),
    ("QRU", "I have nothing more for you"),
    ("QRV", "I am ready"),
    ("QRX", "wait, I will call again"),
    ("QRZ?", "who is calling me"),
    ("QSB", "your signals are fading"),
    ("QSL", "I confirm receipt"),
    ("QSO", "a contact between two stations"),
    ("QSY", "change to another frequency"),
    ("QTH", "my location is"),
    ("QTR", "the correct time is"),
]

ABBREVIATIONS = [
    ("ABT", "about"), ("AGN", "again"), ("ANT", "antenna"), ("BK", "break, back to you"),
    ("CFM", "confirm"), ("CUL", "see you later"), ("DR", "dear"), ("ES", "and"),
    ("FB", "fine business, excellent"), ("FER", "for"), ("GA", "good afternoon"),
    ("GE", "good evening"), ("GM", "good morning"), ("GUD", "good"), ("HR", "here"),
    ("HW", "how"), ("NR", "near, or number"), ("OM", "old man, any operator"),
    ("OP", "operator"), ("PSE", "please"), ("PWR", "power"), ("RPT", "report, or repeat"),
    ("RIG", "the radio"), ("TNX", "thanks"), ("TU", "thank you"), ("UR", "your"),
    ("WX", "weather"), ("VY", "very"), ("XYL", "wife"), ("YL", "young lady, any woman operator"),
    ("73", "best regards"), ("72", "best regards from a low power station"),
    ("88", "love and kisses"), ("CUAGN", "see you again"),
]


# --------------------------------------------------------------------------
# Amateur-radio vocabulary: call-sign formats by country, names, places, gear.
# Call signs are made up from the usual prefix and suffix patterns.
# --------------------------------------------------------------------------

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def suffix(rng, lo, hi):
    return "".join(rng.choice(LETTERS) for _ in range(rng.between(lo, hi)))


def us_call(rng):
    kind = rng.below(5)
    digit = str(rng.below(10))
    if kind == 0:
        return rng.choice("KNW") + digit + suffix(rng, 2, 2)
    if kind == 1:
        return rng.choice("KNW") + digit + suffix(rng, 3, 3)
    if kind == 2:
        return rng.choice(["AA", "AB", "AC", "AD", "AE", "AF", "AG", "AI", "AJ", "AK"]) + digit + suffix(rng, 2, 2)
    return rng.choice("KNW") + rng.choice(LETTERS) + digit + suffix(rng, 2, 3)


def prefix_call(prefixes, digits, lo, hi):
    def make(rng):
        return rng.choice(prefixes) + str(rng.choice(digits)) + suffix(rng, lo, hi)
    return make


def uk_call(rng):
    kind = rng.below(4)
    if kind == 0:
        return rng.choice(["G", "GM", "GW", "GI"]) + str(rng.choice([0, 3, 4, 8])) + suffix(rng, 3, 3)
    if kind == 1:
        return rng.choice(["M", "MM", "MW"]) + str(rng.choice([0, 1, 5, 6])) + suffix(rng, 3, 3)
    if kind == 2:
        return "2E0" + suffix(rng, 3, 3)
    return "G" + str(rng.choice([2, 3])) + suffix(rng, 2, 2)


COUNTRIES = [
    ("USA", us_call,
     ["BOB", "JIM", "MIKE", "DAVE", "TOM", "STEVE", "MARY", "SUE", "RAY", "DON", "BILL", "ED", "LINDA", "PAT", "GARY", "RICK", "JOE", "CAROL"],
     ["DENVER CO", "AUSTIN TX", "SALEM OR", "DAYTON OH", "BANGOR ME", "BOISE ID", "TUCSON AZ", "MACON GA", "FRESNO CA", "ALBANY NY", "DULUTH MN", "RENO NV", "OMAHA NE", "TULSA OK"]),
    ("England", uk_call,
     ["ALAN", "NIGEL", "IAN", "COLIN", "GRAHAM", "SALLY", "GEOFF", "TREVOR", "JANE", "CLIVE", "DEREK", "ROY"],
     ["YORK", "BRISTOL", "NORWICH", "LEEDS", "EXETER", "DERBY", "CARDIFF", "PERTH", "BATH", "HULL", "INVERNESS"]),
    ("Germany", prefix_call(["DL", "DK", "DJ", "DF", "DG", "DO"], range(1, 10), 2, 3),
     ["HANS", "KLAUS", "JUERGEN", "UWE", "PETRA", "WOLF", "DIETER", "HEINZ", "GERD", "ULLI", "FRANK", "KARIN"],
     ["BERLIN", "MUNICH", "HAMBURG", "BREMEN", "KASSEL", "ULM", "DRESDEN", "KIEL", "BONN", "TRIER"]),
    ("France", prefix_call(["F"], [1, 4, 5, 6, 8], 2, 3),
     ["JEAN", "PIERRE", "MARC", "ALAIN", "SYLVIE", "LUC", "REMY", "PASCAL"],
     ["LYON", "NANTES", "DIJON", "REIMS", "TOURS", "BREST", "NICE", "METZ"]),
    ("Italy", prefix_call(["I", "IK", "IZ", "IW"], range(0, 10), 2, 3),
     ["MARIO", "LUCA", "PAOLO", "GIANNI", "FRANCO", "SILVIA", "MARCO"],
     ["MILAN", "TURIN", "GENOA", "PISA", "PARMA", "BARI", "VERONA"]),
    ("Spain", prefix_call(["EA", "EB", "EC"], range(1, 9), 2, 3),
     ["JOSE", "PACO", "JUAN", "CARLOS", "PILAR", "LUIS"],
     ["MADRID", "VALENCIA", "BILBAO", "MALAGA", "LEON", "CADIZ"]),
    ("Japan", prefix_call(["JA", "JH", "JR", "JE", "JF", "JG", "JI"], range(0, 10), 3, 3),
     ["HIRO", "TAKA", "KEN", "YUKI", "MASA", "AKI", "SHIN"],
     ["TOKYO", "OSAKA", "SENDAI", "NAGANO", "KOBE", "SAPPORO"]),
    ("Australia", prefix_call(["VK"], range(1, 9), 2, 3),
     ["BRUCE", "GREG", "ROSS", "WAYNE", "DEB", "COL"],
     ["PERTH", "HOBART", "DARWIN", "CAIRNS", "ADELAIDE", "BALLARAT"]),
    ("New Zealand", prefix_call(["ZL"], range(1, 5), 2, 3),
     ["MURRAY", "GRANT", "NEIL", "JUDY"],
     ["NELSON", "DUNEDIN", "NAPIER", "ROTORUA"]),
    ("Netherlands", prefix_call(["PA", "PD", "PE"], range(0, 10), 2, 3),
     ["JAN", "PIET", "KEES", "WIM", "ANNEKE", "HENK"],
     ["UTRECHT", "DELFT", "ZWOLLE", "LEIDEN", "BREDA"]),
    ("Belgium", prefix_call(["ON"], range(3, 9), 2, 3),
     ["DIRK", "JEF", "MARC", "LIEVE"],
     ["GHENT", "NAMUR", "LEUVEN", "LIEGE"]),
    ("Sweden", prefix_call(["SM", "SA"], range(0, 8), 2, 3),
     ["LARS", "OLLE", "BENGT", "INGRID", "STIG"],
     ["UPPSALA", "LULEA", "MALMO", "UMEA"]),
    ("Finland", prefix_call(["OH"], range(0, 10), 2, 3),
     ["JARI", "PEKKA", "MATTI", "KARI", "SAARA"],
     ["OULU", "TURKU", "LAHTI", "VAASA"]),
    ("Poland", prefix_call(["SP", "SQ"], range(1, 10), 2, 3),
     ["JUREK", "TOMEK", "ADAM", "KASIA", "MAREK"],
     ["KRAKOW", "GDANSK", "POZNAN", "LODZ"]),
    ("Czechia", prefix_call(["OK", "OL"], [1, 2], 3, 3),
     ["JIRI", "PAVEL", "PETR", "TONDA"],
     ["BRNO", "PLZEN", "OLOMOUC", "ZLIN"]),
    ("Switzerland", prefix_call(["HB"], [9], 2, 3),
     ["URS", "BEAT", "RETO", "HEIDI"],
     ["BERN", "BASEL", "CHUR", "LUGANO"]),
    ("Austria", prefix_call(["OE"], range(1, 10), 2, 3),
     ["SEPP", "FRITZ", "KURT", "ANNA"],
     ["GRAZ", "LINZ", "INNSBRUCK", "VILLACH"]),
    ("Brazil", prefix_call(["PY", "PU"], range(1, 10), 2, 3),
     ["JOAO", "PAULO", "MARCOS", "ANA"],
     ["SANTOS", "RECIFE", "CURITIBA", "BELEM"]),
    ("Argentina", prefix_call(["LU"], range(1, 10), 2, 3),
     ["JORGE", "RAUL", "DIEGO"],
     ["CORDOBA", "ROSARIO", "MENDOZA"]),
    ("South Africa", prefix_call(["ZS"], range(1, 7), 2, 3),
     ["PIETER", "JOHAN", "THABO"],
     ["DURBAN", "PRETORIA", "GEORGE"]),
    ("Ireland", prefix_call(["EI"], range(2, 10), 2, 3),
     ["SEAN", "PADDY", "DECLAN", "AOIFE"],
     ["CORK", "GALWAY", "SLIGO", "KILKENNY"]),
    ("Canada", prefix_call(["VE", "VA"], [1, 2, 3, 6, 7], 2, 3),
     ["GUY", "DOUG", "RENE", "BARB"],
     ["HALIFAX", "OTTAWA", "REGINA", "KELOWNA"]),
    ("Norway", prefix_call(["LA", "LB"], range(1, 10), 2, 3),
     ["OLA", "KNUT", "SIGRID"],
     ["BERGEN", "TROMSO", "BODO"]),
    ("Denmark", prefix_call(["OZ"], range(1, 10), 2, 3),
     ["SOREN", "POUL", "METTE"],
     ["AARHUS", "ODENSE", "AALBORG"]),
    ("Portugal", prefix_call(["CT"], range(1, 8), 3, 3),
     ["RUI", "NUNO", "JOAQUIM"],
     ["PORTO", "BRAGA", "FARO"]),
]

QRP_POWERS = ["5W", "5 WATTS", "2W", "1W", "3W", "4W"]
FULL_POWERS = ["10W", "50W", "100W", "100 WATTS", "20W", "80W", "400W"]
# Each rig with the powers it can run.
RIGS = [
    ("HOMEBREW 2 VALVE TX", ["5W", "8W", "10W"]), ("SMALL QRP KIT", QRP_POWERS),
    ("OLD VALVE RIG", ["50W", "80W", "100W"]), ("100W TRANSCEIVER", ["50W", "100W", "100 WATTS", "80W"]),
    ("QRP RIG", QRP_POWERS), ("HOMEBREW DC RX ES 1 TRANSISTOR TX", ["1W", "500MW", "2W"]),
    ("MODERN SDR RIG", FULL_POWERS), ("LITTLE KIT RIG FROM THE CLUB", QRP_POWERS),
    ("30 YEAR OLD RIG", FULL_POWERS), ("SHACK IN A BOX RIG", FULL_POWERS),
    ("SMALL PORTABLE RIG", QRP_POWERS + ["10W"]), ("NEW TRANSCEIVER", FULL_POWERS),
]


def rig_and_power(rng, joiner):
    rig, powers = rng.choice(RIGS)
    return rig + joiner + rng.choice(powers)


ANTENNAS = [
    "DIPOLE AT 10M", "INV V AT 12M", "VERTICAL", "3 EL YAGI AT 15M", "END FED WIRE",
    "40M LOOP", "LONG WIRE 40M", "DELTA LOOP", "HEXBEAM AT 9M", "GROUND PLANE",
    "WIRE IN THE ATTIC", "MAG LOOP ON BALCONY", "DIPOLE IN TREES", "2 EL QUAD",
]
# Weather words with the temperatures (Celsius) that go with them.
WX_UP = [("SUNNY", 8, 33), ("CLOUDY", 0, 24), ("RAIN", 2, 22), ("SNOW", -12, 1), ("FOG", -2, 14),
         ("WINDY", 0, 22), ("CLEAR", -6, 30), ("DRIZZLE", 4, 18), ("STORMY", 6, 26), ("HOT", 27, 38),
         ("COLD", -15, 4), ("MILD", 10, 19), ("OVERCAST", 2, 20), ("SUN ES CLOUDS", 6, 26)]


def weather(rng, joiner):
    word, lo, hi = rng.choice(WX_UP)
    return word + joiner + str(rng.between(lo, hi)) + "C"


RSTS = ["599", "589", "579", "569", "559", "549", "539", "449", "459", "479", "569", "579", "339", "589"]
BANDS = [("80M", "3.5"), ("40M", "7.0"), ("30M", "10.1"), ("20M", "14.0"), ("17M", "18.0"),
         ("15M", "21.0"), ("12M", "24.9"), ("10M", "28.0")]
JOBS = ["RETIRED TEACHER", "ENGINEER", "FARMER", "NURSE", "TRUCK DRIVER", "RETIRED SAILOR",
        "BAKER", "ELECTRICIAN", "DOCTOR", "PILOT", "RETIRED", "CARPENTER", "RETIRED ENGINEER",
        "POSTMAN", "TEACHER", "RETIRED FARMER"]
SIGNOFFS = ["73", "73 ES GL", "VY 73", "73 GUD DX", "TU 73", "73 CUAGN", "73 ES HPE CUAGN",
            "GL ES 73", "BEST 73", "TNX QSO 73"]


# --------------------------------------------------------------------------
# Template filling
# --------------------------------------------------------------------------

SLOT = re.compile(r"\{([a-z]+)(\d*)(?:\.([A-Za-z]+))?(?::(\d+)-(\d+))?\}")


class Ctx:
    """Bindings for one text, so a slot used twice names the same thing."""

    def __init__(self, rng):
        self.rng = rng
        self.bound = {}
        self.used = {}

    def pick(self, key, pool):
        if key not in self.bound:
            taken = self.used.setdefault(id(pool), set())
            fresh = [v for v in pool if v not in taken] or list(pool)
            value = self.rng.choice(fresh)
            taken.add(value)
            self.bound[key] = value
        return self.bound[key]


def person_attr(person, attr):
    name, he, his = person
    him = "him" if he == "he" else "her"
    return {
        None: name, "he": he, "He": he.capitalize(), "his": his, "His": his.capitalize(),
        "him": him,
    }[attr]


def fill(template, ctx):
    rng = ctx.rng

    def repl(m):
        kind, index, attr, lo, hi = m.group(1), m.group(2), m.group(3), m.group(4), m.group(5)
        key = kind + index
        if kind == "n":
            return str(rng.between(int(lo), int(hi)))
        if kind in ("p", "q"):
            person = ctx.pick("person" + key, PEOPLE)
            return person_attr(person, attr)
        pools = {
            "town": TOWNS, "city": CITIES, "day": WEEKDAYS, "month": MONTHS,
            "thing": THINGS_BOUGHT, "visit": PLACES_VISITED, "wx": WX_ADJ,
            "hobby": HOBBIES, "food": FOODS, "bird": BIRDS, "perch": PERCHES,
        }
        if kind == "clock":
            if key not in ctx.bound:
                ctx.bound[key] = "%d:%02d" % (rng.between(5, 9), rng.choice([0, 10, 15, 20, 30, 40, 45, 50]))
            return ctx.bound[key]
        return ctx.pick(key, pools[kind])

    return SLOT.sub(repl, template)


# --------------------------------------------------------------------------
# Text builders. Each returns one candidate text; the caller checks it.
# --------------------------------------------------------------------------

def _n(fmt, per):
    return lambda serves: fmt % (per * serves)


# Recipes: name, a fixed yield (or None to scale by the number served), the
# ingredients (callables scale with the number served), and the method with
# {a-b} ranges filled in at random.
RECIPES = [
    ("Pancakes", None, [_n("%d g flour", 60), _n("%d ml milk", 125), lambda s: "%d eggs" % max(2, s // 2 + 1), "a pinch of salt"],
     "Whisk, rest {10-30} minutes, then fry in a hot pan for 1 to 2 minutes a side."),
    ("Vegetable soup", None, [_n("%d carrots", 1), lambda s: "%d onions" % max(1, s // 2), _n("%d potatoes", 1), _n("%d ml stock", 250)],
     "Chop, soften the onions, add the rest and simmer for {25-45} minutes."),
    ("Bread", "one loaf", ["500 g strong flour", "7 g yeast", "10 g salt", "320 ml warm water"],
     "Knead for 10 minutes, let it rise for {45-90} minutes, shape, rise again and bake at 220 C for {30-40} minutes."),
    ("Plum cake", "one tin", ["250 g flour", "150 g sugar", "125 g butter", "2 eggs", "600 g plums"],
     "Mix, spread in a tin, press in the plums and bake at 180 C for {40-55} minutes."),
    ("Lentil curry", None, [_n("%d g red lentils", 70), "1 onion", "2 cloves of garlic", _n("%d ml coconut milk", 100), "2 tsp curry powder"],
     "Fry the onion and spices, add the lentils and milk and cook for {20-30} minutes."),
    ("Porridge", None, [_n("%d g oats", 50), _n("%d ml milk or water", 300), "a pinch of salt", "honey to serve"],
     "Stir over a low heat for {5-8} minutes until thick."),
    ("Tomato pasta", None, [_n("%d g pasta", 90), _n("%d ripe tomatoes", 2), "1 clove of garlic", "olive oil", "fresh basil"],
     "Cook the pasta for {9-12} minutes, warm the chopped tomatoes in the oil with the garlic, mix and serve."),
    ("Cheese omelette", None, [_n("%d eggs", 2), _n("%d g cheese", 25), "a knob of butter", "chives"],
     "Beat the eggs, pour into a hot pan, add the cheese and fold after {1-2} minutes."),
    ("Scones", "about 10", ["225 g self-raising flour", "55 g butter", "25 g sugar", "150 ml milk"],
     "Rub in the butter, mix to a soft dough, cut into rounds and bake at 220 C for {10-14} minutes."),
    ("Fish pie", None, [_n("%d g white fish", 150), _n("%d g potatoes", 200), _n("%d ml milk", 100), "a handful of peas"],
     "Poach the fish, mash the potatoes, layer them in a dish and bake at 200 C for {25-35} minutes."),
    ("Flapjacks", "16 squares", ["250 g oats", "125 g butter", "125 g brown sugar", "3 tbsp golden syrup"],
     "Melt, stir, press into a tin and bake at 180 C for {20-25} minutes."),
    ("Potato salad", None, [_n("%d g new potatoes", 200), "1 small onion", "3 tbsp yoghurt", "1 tbsp mustard", "fresh dill"],
     "Boil the potatoes for {15-20} minutes, let them cool, slice and mix with the rest."),
    ("Rice pudding", None, [_n("%d g pudding rice", 25), _n("%d ml milk", 250), _n("%d g sugar", 12), "a pinch of nutmeg"],
     "Stir together in a dish and bake at 150 C for about {100-130} minutes."),
    ("Apple crumble", None, [_n("%d apples", 1), _n("%d g flour", 40), _n("%d g butter", 25), _n("%d g sugar", 20)],
     "Slice the apples into a dish, rub the rest into crumbs, scatter on top and bake at 190 C for {30-40} minutes."),
    ("Lemonade", "one litre", ["4 lemons", "100 g sugar", "1 litre of cold water", "ice"],
     "Squeeze the lemons, stir in the sugar until it dissolves, add the water and chill for {1-2} hours."),
    ("Bean chili", None, [_n("%d g beans", 120), "1 onion", "1 pepper", _n("%d g chopped tomatoes", 100), "1 tsp chili powder"],
     "Soften the onion and pepper, add the rest and simmer for {30-45} minutes."),
]


class Usage:
    """Counts how often each sentence has been used, to spread them evenly.

    A sentence used within the last RECENT texts ranks behind every other, so
    the same sentence does not turn up again a few texts later."""

    RECENT = 150

    def __init__(self):
        self.count = {}
        self.last = {}
        self.now = 0

    def rank(self, key):
        recent = key in self.last and self.now - self.last[key] < self.RECENT
        return self.count.get(key, 0) + (1000 if recent else 0)

    def least_used(self, rng, keys, k):
        keyed = [(self.rank(key), rng.below(1 << 30), key) for key in keys]
        keyed.sort()
        return [key for _, _, key in keyed[:k]]

    def add(self, key):
        self.count[key] = self.count.get(key, 0) + 1
        self.last[key] = self.now


def build_prose(rng, usage, target):
    groups = sorted(PROSE)
    group = usage.least_used(rng, ["group:" + g for g in groups], 3)
    group = rng.choice(group)[len("group:"):]
    sentences = PROSE[group]
    ctx = Ctx(rng)
    keys = [(group, i) for i in range(len(sentences))]
    order = usage.least_used(rng, keys, len(keys))
    chosen = []
    length = -1
    for key in order:
        piece = fill(sentences[key[1]], ctx)
        if length + 1 + len(piece) > MAX_LEN:
            continue
        chosen.append((key, piece))
        length += 1 + len(piece)
        if length >= target:
            break
    chosen.sort()
    text = " ".join(piece for _, piece in chosen)
    return text, ["group:" + group] + [key for key, _ in chosen]


def build_story(rng, usage, target):
    keys = usage.least_used(rng, [("story", i) for i in range(len(STORIES))], 3)
    key = rng.choice(keys)
    ctx = Ctx(rng)
    text = fill(STORIES[key[1]], ctx)
    # A short story gets one more sentence from a related passage group.
    used = [key]
    if len(text) < target:
        extra_group = rng.choice(["evening", "weather", "learning", "ham radio", "seasons", "grey day",
                                  "rain", "birds", "kitchen", "first licence", "post", "snow"])
        sentences = PROSE[extra_group]
        pick = usage.least_used(rng, [(extra_group, i) for i in range(len(sentences))], 1)[0]
        piece = fill(sentences[pick[1]], ctx)
        if len(text) + 1 + len(piece) <= MAX_LEN:
            text += " " + piece
            used.append(pick)
    return text, used


def make_station(rng, country=None):
    name_c, maker, names, qths = country or rng.choice(COUNTRIES)
    return {
        "call": maker(rng), "name": rng.choice(names), "qth": rng.choice(qths),
        "country": name_c,
    }


def place(qth):
    """DENVER CO as Denver CO: words of two letters are state codes and stay upper case."""
    return " ".join(w if len(w) <= 2 else w.capitalize() for w in qth.split())


def rst(rng):
    return rng.choice(RSTS)


def greeting(rng):
    return rng.choice(["GM", "GA", "GE", "GD", "GM OM", "GE OM", "GA DR OM", "HI", "GE DR"])


def over_reply(rng, me, you, report):
    """First over after a CQ: report, name and place."""
    parts = [you["call"] + " DE " + me["call"]]
    parts.append(rng.choice([
        greeting(rng) + " ES TNX FER CALL", "R R " + greeting(rng) + " TNX FER CALL",
        greeting(rng) + " TNX CALL", "TNX FER CALL " + greeting(rng), greeting(rng),
    ]))
    parts.append("=")
    parts.append(rng.choice(["UR RST ", "RST ", "UR SIG ", "UR RST IS "]) + report + " " + report)
    parts.append("=")
    parts.append(rng.choice(["NAME ", "NAME HR ", "OP ", "NAME IS "]) + me["name"] + " " + me["name"])
    parts.append("=")
    parts.append(rng.choice(["QTH ", "QTH NR ", "QTH IS "]) + me["qth"] + " " + me["qth"])
    if rng.chance(0.3):
        parts.append("= " + rng.choice(["HW CPY?", "HW?", "SO HW CPY?"]))
    else:
        parts.append("=")
    parts.append(you["call"] + " DE " + me["call"] + " " + rng.choice(["KN", "K", "BK", "AR KN"]))
    return " ".join(parts)


def over_details(rng, me, you, report):
    """The second over: report back, then station and weather."""
    parts = [rng.choice(["R R", "R", "FB", "R FB"]), you["call"] + " DE " + me["call"]]
    parts.append(rng.choice(["TNX " + you["name"] + " FER RPT", "FB " + you["name"] + " TNX FER RPT ES QTH",
                             "TNX FER NICE RPT " + you["name"], "MNI TNX " + you["name"]]))
    parts.append("=")
    parts.append(rng.choice(["UR RST ", "UR ", "RST "]) + report + " " + report)
    parts.append("=")
    parts.append(rng.choice(["NAME ", "OP "]) + me["name"] + " " + me["name"] + " = QTH " + me["qth"])
    extras = []
    extras.append("RIG " + rig_and_power(rng, rng.choice([" AT ", " PWR ", " RUNNING "])))
    extras.append("ANT " + rng.choice(ANTENNAS))
    extras.append("WX " + weather(rng, rng.choice([" TEMP ", " ES ", " "])))
    age = rng.between(17, 88)
    jobs = [j for j in JOBS if ("RETIRED" in j) == (age >= 63)] or JOBS
    if age < 23:
        jobs = ["STUDENT", "APPRENTICE"]
    extras.append(rng.choice(["HR ", "JOB ", "WORK AS "]) + rng.choice(jobs))
    extras.append("LIC IN " + str(rng.between(max(1962, 2024 - age + 12), 2023)))
    extras.append("AGE " + str(age))
    rng.shuffle(extras)
    for e in extras[:rng.between(1, 3)]:
        parts.append("= " + e)
    parts.append("= " + rng.choice(["HW?", "BK", "SO HW?", "OK?"]) + " " + you["call"] + " DE " + me["call"] + " KN")
    return " ".join(parts)


def over_signoff(rng, me, you):
    parts = [rng.choice(["R R", "R", "OK", "FB"]), rng.choice(["TNX", "MNI TNX", "TU"]),
             you["name"], rng.choice(["FER FB QSO", "FER QSO", "FER NICE CHAT", "FER INFO ES QSO"])]
    parts.append("=")
    parts.append(rng.choice(["HPE CUAGN", "CUAGN SN", "CU ON " + rng.choice(BANDS)[0], "GL IN CONTEST",
                             "QSL VIA BURO", "WL QSL DIRECT", "GUD DX", "ENJOY UR WEEKEND"]))
    parts.append("= " + rng.choice(SIGNOFFS))
    parts.append(you["call"] + " DE " + me["call"] + " SK" + rng.choice(["", " E E", " TU", " GN"]))
    return " ".join(parts)


def too_long(text, cand, target):
    """Whether adding a piece overshoots: past the limit, or well past the target."""
    return len(cand) > MAX_LEN or (len(text) >= MIN_LEN and len(cand) > target + 50)


def build_qso(rng, usage, target):
    a = make_station(rng)
    b = make_station(rng)
    while b["call"] == a["call"]:
        b = make_station(rng)
    start = rng.below(4)
    overs = []
    if start == 0:
        overs.append("CQ CQ CQ DE %s %s %s K" % (a["call"], a["call"], a["call"]))
        overs.append("%s DE %s %s K" % (a["call"], b["call"], b["call"]))
    elif start == 1:
        overs.append(rng.choice(["CQ CQ DE %s %s PSE K", "CQ DX CQ DX DE %s %s K", "QRL? CQ CQ DE %s %s K"])
                     % (a["call"], a["call"]))
        overs.append("%s DE %s K" % (a["call"], b["call"]))
    r1, r2 = rst(rng), rst(rng)
    overs.append(over_reply(rng, a, b, r1))
    overs.append(over_details(rng, b, a, r2))
    overs.append(over_signoff(rng, a, b))
    overs.append("%s DE %s %s" % (a["call"], b["call"], rng.choice(["TU 73 SK", "73 TU EE", "R 73 GN", "TU ES 73 SK"])))
    # Start where the story starts, then stop once the text is long enough.
    first = rng.below(2) if start >= 2 else 0
    text = ""
    for over in overs[first:]:
        cand = over if not text else text + " " + rng.choice(["=", ""]).strip() + " " + over
        cand = re.sub(r"\s+", " ", cand).strip()
        if too_long(text, cand, target):
            break
        text = cand
        if len(text) >= target:
            break
    return text, []


def build_contest(rng, usage, target):
    run = make_station(rng)
    serial = rng.between(1, 900)
    parts = ["CQ TEST %s %s" % (run["call"], run["call"])]
    while True:
        other = make_station(rng)
        serial_b = rng.between(1, 400)
        style = rng.below(3)
        if style == 0:
            seg = "%s = %s 5NN %03d = TU 5NN %03d = TU %s TEST" % (other["call"], other["call"], serial, serial_b, run["call"])
        elif style == 1:
            seg = "%s = %s 599 %d = R %d = TU QRZ?" % (other["call"], other["call"], serial, serial_b)
        else:
            seg = "%s? = %s = %s 5NN %d = 5NN %d TU = TU" % (
                other["call"][:3], other["call"], other["call"], serial, serial_b)
        seg = re.sub(r"\s+", " ", seg)
        cand = " ".join(parts + [seg])
        if too_long(" ".join(parts), cand, target):
            break
        parts.append(seg)
        serial += 1
        if len(cand) >= target:
            break
    return " ".join(parts), []


def build_portable(rng, usage, target):
    me = make_station(rng)
    kind = rng.below(2)
    if kind == 0:
        region = rng.choice(["G/LD", "GW/NW", "DM/BM", "OE/TI", "HB/BE", "F/AB", "W7O/CS", "VK3/VC", "ZL1/WK", "OK/US"])
        ref = "%s-%03d" % (region, rng.between(1, 160))
        intro = "CQ SOTA CQ SOTA DE %s/P %s/P = SUMMIT %s K" % (me["call"], me["call"], ref)
        where = "SUMMIT " + ref
    else:
        ref = "%s-%04d" % (rng.choice(["K", "VE", "DA", "G", "F", "I", "SP", "VK", "ZL"]), rng.between(1, 9999))
        intro = "CQ POTA CQ POTA DE %s/P %s/P K" % (me["call"], me["call"])
        where = "PARK " + ref
    text = intro
    while True:
        other = make_station(rng)
        seg = rng.choice([
            "%s = %s %s %s = %s = TU 73" % (other["call"], other["call"], rst(rng), rst(rng), where),
            "%s = %s UR %s = %s = GL" % (other["call"], other["call"], rst(rng), where),
            "%s %s = R %s = %s %s TU" % (other["call"], other["call"], other["call"], rst(rng), rst(rng)),
            "%s = GE UR %s %s = QRP %s = TU %s 73" % (other["call"], rst(rng), where, rng.choice(QRP_POWERS), other["name"]),
        ])
        cand = text + " " + seg
        if too_long(text, cand, target):
            break
        text = cand
        if len(text) >= target:
            break
    return text, []


def build_dx(rng, usage, target):
    dx = make_station(rng)
    split = rng.choice(["UP 1", "UP 2", "UP 5", "UP 1-3", "UP 2/3", "QSX UP"])
    text = "CQ DX DE %s %s %s" % (dx["call"], dx["call"], split)
    while True:
        caller = make_station(rng)
        seg = rng.choice([
            "%s 5NN TU %s" % (caller["call"], split),
            "%s? %s 5NN = TU" % (caller["call"][:3], caller["call"]),
            "%s AGN? %s 599 TU %s" % (caller["call"][-2:], caller["call"], split),
            "%s %s TU %s QRZ?" % (caller["call"], rng.choice(["599", "5NN", "579"]), dx["call"]),
        ])
        cand = text + " = " + seg
        if too_long(text, cand, target):
            break
        text = cand
        if len(text) >= target:
            break
    return text, []


def build_qsl(rng, usage, target):
    a = make_station(rng)
    b = make_station(rng)
    band, mhz = rng.choice(BANDS)
    freq = "%s%02d" % (mhz, rng.between(0, 60)) if "." in mhz else mhz
    date = "%d %s %d" % (rng.between(1, 28), rng.choice(MONTHS3), rng.between(1985, 2024))
    utc = "%02d%02d" % (rng.between(0, 23), rng.between(0, 59))
    lines = [
        "TO %s FROM %s = CONFIRMING QSO OF %s AT %s UTC ON %s MHZ CW" % (b["call"], a["call"], date, utc, freq),
        "UR RST %s" % rst(rng),
        "RIG %s" % rig_and_power(rng, " "),
        "ANT %s" % rng.choice(ANTENNAS),
        "QTH %s, %s" % (a["qth"], a["country"].upper()),
        rng.choice(["PSE QSL TNX", "TNX QSL", "TNX FER QSO", "HPE CUAGN"]),
        "73 %s" % a["name"],
    ]
    text = ""
    for line in lines:
        cand = line if not text else text + " = " + line
        if too_long(text, cand, target):
            break
        text = cand
    return text, []


def build_ragchew(rng, usage, target):
    """A chatty over: how things are, the station, the weather, life, then back."""
    a = make_station(rng)
    b = make_station(rng)
    status = rng.choice([
        "JUST BACK FROM WORK ES GLAD TO BE ON THE AIR", "I AM ON HOLIDAY WID A SMALL PORTABLE RIG",
        "THIS IS MY FIRST QSO WITH %s" % b["country"].upper(), "I AM LEARNING CW SO PSE QRS",
        "NICE TO MEET U AGN", "FB SIGS TODAY, UR %s" % rst(rng),
    ])
    station = [
        "NEW KEY HR SO PSE EXCUSE MY FIST", "BUILT THIS RIG FROM A KIT LAST WINTER",
        "ANT IS A WIRE IN THE GARDEN ABT %dM LONG" % rng.between(10, 40),
        "QRP HR %s TO %s" % (rng.choice(QRP_POWERS), rng.choice(ANTENNAS)),
        "RIG HR IS %s" % rig_and_power(rng, " AT "), "UR FIST IS VY FB ES EASY TO COPY",
        "QSB ON UR SIG BUT ALL OK", "SOME QRM HR FM A NEARBY STATION",
        "BAND VY GUD TODAY, HRD JA ES VK THIS MORNING",
    ]
    life = [
        "WX HR %s" % weather(rng, " ES "), "WE HAD HEAVY RAIN ALL DAY", "SUN IS OUT ES GARDEN LOOKS FB",
        "I AM A %s ES LIC SINCE %d" % (rng.choice(JOBS), rng.between(1965, 2023)),
        "TRY TO BE ON EVERY EVENING ABT %02d00 UTC" % rng.between(16, 22),
        "CLUB MEETS ON %s, ALL WELCOME" % rng.choice(WEEKDAYS).upper(),
        "HAVE BEEN ON CW FER %d YRS" % rng.between(2, 50), "MY XYL IS ALSO A HAM",
    ]
    closing = rng.choice(["XYL SAYS SUPPER IS READY SN", "GOING QRT SN FOR DINNER", "MUST QRT SN, WORK TMW",
                          "WL LISTEN FER U AGN TMW", "PSE QSL VIA BURO"])
    rng.shuffle(station)
    rng.shuffle(life)
    middle = []
    for x, y in zip(station, life):
        middle += [x, y]
    text = "%s DE %s R R TNX %s = %s" % (a["call"], b["call"], a["name"], status)
    end = " = %s = %s KN" % (closing, rng.choice(["BK", "HW?", "SO BK TO U", "OVER"]))
    for t in middle:
        cand = text + " = " + t
        if too_long(text + end, cand + end, target):
            break
        text = cand
        if len(text + end) >= target:
            break
    return text + end, []


def build_log_story(rng, usage, target):
    """A QSO told in plain words, as a log book or diary would."""
    a = make_station(rng)
    band, _ = rng.choice(BANDS)
    band_words = band.replace("M", " metres")
    p = rng.choice(PEOPLE)
    more = [
        "Band conditions on %s were poor, but %s in %s got through at %s. The operator, %s, sent slowly and repeated everything twice.",
        "I heard %s calling from %s on %s just after sunset. I answered, and %s came back with a report of %s.",
        "A short contact with %s on %s: name %s, QTH %s, report %s. Short, but a new country for my log.",
        "The contest was busy on %s. Among hundreds of calls, %s in %s stood out: a clean, steady signal at %s.",
        "%s from %s called me on %s while I was testing a new antenna. %s gave me %s, so the antenna works.",
        "Late in the evening, on %s, a weak signal: %s in %s, running a small rig on batteries. Report %s, name %s.",
    ]
    if rng.chance(0.6):
        k = rng.below(len(more))
        t = more[k]
        city = place(a["qth"])
        name = a["name"].title()
        args = {
            0: (band_words, a["call"], city, rst(rng), name),
            1: (a["call"], city, band_words, name, rst(rng)),
            2: (a["call"], band_words, name, city, rst(rng)),
            3: (band_words, a["call"], city, rst(rng)),
            4: (a["call"], city, band_words, name, rst(rng)),
            5: (band_words, a["call"], city, rst(rng), name),
        }[k]
        return t % args, []
    templates = [
        "Last night on %s I worked %s in %s. The operator, %s, gave me %s and said my signal was steady. We talked about the weather, which was %s there, and signed with 73 after twenty minutes.",
        "At %s UTC the band opened and %s came back to my CQ. %s was running %s to %s, and the report was %s both ways. A fine contact on %s.",
        "My log for %s: %s on %s, RST %s, name %s, QTH %s. Then a long silence, until a weak station from %s answered my last CQ of the day.",
        "%s called CQ on %s for ten minutes before anyone answered. Then %s in %s came back, slow and clear, and the two of them chatted for half an hour.",
    ]
    k = rng.below(len(templates))
    if k == 0:
        text = templates[0] % (band_words, a["call"], place(a["qth"]), a["name"].title(), rst(rng), rng.choice(WX_ADJ))
    elif k == 1:
        text = templates[1] % ("%02d%02d" % (rng.between(0, 23), rng.choice([0, 15, 30, 45])), a["call"], a["name"].title(),
                               rng.choice(["5 watts", "50 watts", "100 watts", "2 watts", "10 watts"]),
                               rng.choice(["a dipole", "a vertical", "a wire in the trees", "a small beam", "a loop on the balcony"]),
                               rst(rng), band_words)
    elif k == 2:
        b = make_station(rng)
        text = templates[2] % (rng.choice(WEEKDAYS), a["call"], band_words, rst(rng), a["name"].title(), place(a["qth"]), b["country"])
    else:
        text = templates[3] % (p[0], band_words, a["call"], place(a["qth"]))
    return text, []


def build_numbers(rng, usage, target):
    kind = rng.below(9)
    parts = []
    if kind == 0:  # arithmetic
        ops = []
        seen_ops = set()
        while len(" ".join(ops)) < target:
            a, b = rng.between(2, 60), rng.between(2, 30)
            op = rng.below(4)
            if op == 0:
                ops.append("%d + %d = %d." % (a, b, a + b))
            elif op == 1:
                a, b = max(a, b), min(a, b)
                ops.append("%d - %d = %d." % (a, b, a - b))
            elif op == 2:
                a, b = rng.between(2, 12), rng.between(2, 12)
                ops.append("%d * %d = %d." % (a, b, a * b))
            else:
                b = rng.between(2, 12)
                q = rng.between(2, 12)
                ops.append("%d / %d = %d." % (b * q, b, q))
            if ops[-1] in seen_ops:
                ops.pop()
                continue
            seen_ops.add(ops[-1])
            if rng.chance(0.15):
                a, b = rng.between(10, 99), rng.between(10, 99)
                ops.append("What is %d + %d? It is %d." % (a, b, a + b))
        parts = ops
    elif kind == 1:  # timetable
        town = rng.sample(TOWNS, 4)
        h, m = rng.between(6, 18), rng.choice([2, 12, 17, 25, 33, 42, 48, 55])
        parts.append("Trains from %s on %ss:" % (town[0], rng.choice(WEEKDAYS)))
        for t in town[1:]:
            dur = rng.between(15, 95)
            arr = h * 60 + m + dur
            parts.append("the %02d:%02d to %s, platform %d, arrives %02d:%02d;" % (h, m, t, rng.between(1, 9), arr // 60 % 24, arr % 60))
            h, m = (h * 60 + m + rng.between(20, 80)) // 60 % 24, (m + rng.between(5, 50)) % 60
        parts[-1] = parts[-1].rstrip(";") + "."
        parts.append(rng.choice(["Change at %s for the coast." % town[2], "Tickets cost %d.%02d return." % (rng.between(4, 40), rng.choice([0, 50, 20, 80])),
                                 "The last train leaves at 23:%02d." % rng.between(0, 50)]))
    elif kind == 2:  # forecast
        place = rng.choice(TOWNS)
        month = rng.below(12)
        hi = TYPICAL_HIGH[month] + rng.between(-4, 4)
        lo = hi - rng.between(3, 10)
        parts.append("Forecast for %s, %s %d %s:" % (place, rng.choice(WEEKDAYS), rng.between(1, 28), MONTHS[month]))
        if hi <= 2:
            sky = ["snow showers, heavy at times.", "hard frost, then sunny and cold.", "freezing fog, slow to clear.",
                   "grey and cold, with sleet later."]
        else:
            sky = ["morning fog, clearing by 10:00.", "sunny spells and a few showers.", "rain at first, brighter from 14:00.",
                   "dry and bright all day.", "cloudy, with drizzle on the hills.", "thunderstorms in the afternoon."]
        parts.append(rng.choice(sky))
        parts.append("High %d C, low %d C." % (hi, lo))
        wind = rng.between(5, 45)
        parts.append("Wind %s %d km/h, gusts %d." % (rng.choice(["N", "NE", "E", "SE", "S", "SW", "W", "NW"]), wind, wind + rng.between(10, 40)))
        parts.append("Chance of rain %d per cent; pressure %d hPa, %s." % (rng.between(0, 100), rng.between(985, 1035), rng.choice(["rising", "falling", "steady"])))
        # Whole minutes only, so the text cannot depend on floating-point rounding.
        rise = 12 * 60 + 24 - DAYLIGHT_MINUTES[month] // 2 + rng.between(-8, 8)
        sets = 12 * 60 + 24 + DAYLIGHT_MINUTES[month] // 2 + rng.between(-8, 8)
        parts.append("Sunrise %02d:%02d, sunset %02d:%02d." % (rise // 60, rise % 60, sets // 60, sets % 60))
    elif kind == 3:  # recipe
        serves = rng.between(2, 6)
        keys = usage.least_used(rng, [("recipe", i) for i in range(len(RECIPES))], 1)
        usage.add(keys[0])
        name, makes, items, method = RECIPES[keys[0][1]]
        amounts = [item(serves) if callable(item) else item for item in items]
        method = re.sub(r"\{(\d+)-(\d+)\}", lambda m: str(rng.between(int(m.group(1)), int(m.group(2)))), method)
        if makes:
            parts.append("%s, %s: %s." % (name, makes, ", ".join(amounts)))
        else:
            parts.append("%s for %d: %s." % (name, serves, ", ".join(amounts)))
        parts.append(method)
        serves_line = [] if makes else ["Serves %d, or %d hungry radio operators." % (serves, max(1, serves - 1))]
        parts.append(rng.choice(serves_line + ["Good before a long night on the bands.", "A favourite at club field days.",
                                 "Best eaten the same day.", "Easy to make in a small kitchen."]))
    elif kind == 4:  # sport results
        teams = rng.sample(TOWNS, 6)
        parts.append("%s results:" % rng.choice(["Saturday", "Sunday", "Midweek", "League"]))
        for i in range(0, 6, 2):
            parts.append("%s %d, %s %d;" % (teams[i], rng.between(0, 5), teams[i + 1], rng.between(0, 5)))
        parts[-1] = parts[-1].rstrip(";") + "."
        parts.append("Attendance %d. Next match: %s at %02d:%02d." % (rng.between(300, 25000), rng.choice(WEEKDAYS), rng.choice([14, 15, 19, 20]), rng.choice([0, 30, 45])))
    elif kind == 5:  # log lines
        minutes = sorted(rng.below(24 * 60) for _ in range(6))
        for when in minutes:
            s = make_station(rng)
            band, _ = rng.choice(BANDS)
            line = "%02d%02d %s %s %s/%s %s;" % (when // 60, when % 60, band, s["call"], rst(rng), rst(rng), s["name"])
            if len(" ".join(parts + [line])) > target:
                break
            parts.append(line)
        parts.insert(0, "Log, %d %s:" % (rng.between(1, 28), rng.choice(MONTHS)))
        parts[-1] = parts[-1].rstrip(";") + "."
    elif kind == 6:  # number groups
        count = 0
        while len(" ".join(parts)) < target - 6:
            parts.append("".join(str(rng.below(10)) for _ in range(5)))
            count += 1
        parts.append("= %d GROUPS" % count)
    elif kind == 7:  # shopping
        items = rng.sample(["bread", "milk", "eggs", "apples", "coffee", "cheese", "tea", "rice", "butter",
                            "onions", "soap", "batteries", "oranges", "fish", "pasta", "jam"], 6)
        total = 0
        lines = []
        for it in items:
            price = rng.between(40, 650)
            total += price
            lines.append("%s %d.%02d" % (it, price // 100, price % 100))
        parts.append("Shopping list: " + ", ".join(lines) + ".")
        parts.append("Total %d.%02d; paid with a %d note, change %d.%02d." % (
            total // 100, total % 100, ((total // 100) // 10 + 1) * 10, (((total // 100) // 10 + 1) * 1000 - total) // 100,
            (((total // 100) // 10 + 1) * 1000 - total) % 100))
    else:  # measures and facts
        facts = [
            "A marathon is 42.195 km long.",
            "There are 86400 seconds in a day and 3600 in an hour.",
            "Water freezes at 0 C and boils at 100 C at sea level.",
            "One mile is about 1.609 km; one km is about 0.621 miles.",
            "The 20 metre band runs from 14.000 to 14.350 MHz.",
            "The 40 metre band starts at 7.000 MHz; most CW is in the first 60 kHz.",
            "A year has 365 days, or 366 in a leap year.",
            "At 20 words per minute a dit lasts 60 ms.",
            "At 5 words per minute a dit lasts 240 ms.",
            "1 kW is 1000 W; 1 MHz is 1000 kHz.",
            "A right angle is 90 degrees; a full turn is 360.",
            "The speed of light is about 299792 km/s.",
            "A half wave at 14 MHz is about 10.2 m; at 7 MHz about 20.4 m.",
            "A wavelength of 80 m means a frequency near 3.75 MHz.",
            "12 inches make a foot, and 3 feet make a yard.",
            "The earth is about 12742 km across and the moon about 3474 km.",
            "The 80 metre band covers 3.500 to 3.800 MHz in most of Europe.",
            "A 10 m mast with a 5 m pole on top puts a wire at 15 m.",
            "A day has 24 hours; a week 168 hours; a year about 8766 hours.",
            "13.8 V at 20 A is 276 W from the power supply.",
            "A 100 W signal is 20 dB stronger than a 1 W signal.",
            "One S unit is usually taken as 6 dB.",
            "50 ohm coax loses more at 28 MHz than at 3.5 MHz.",
            "At 15 words per minute the word PARIS takes 4 seconds.",
            "At 25 words per minute a dit lasts 48 ms and a dah 144 ms.",
            "A quarter wave vertical for 20 m is about 5 m tall.",
            "Sea level pressure is about 1013 hPa on an average day.",
            "One litre of water weighs 1 kg; one cubic metre weighs 1000 kg.",
            "A circle of radius 1 m has an area of about 3.14 square metres.",
            "The highest mountain on earth rises 8849 m above the sea.",
            "Light from the sun takes about 8 minutes and 20 seconds to reach us.",
            "A football pitch is about 105 m long and 68 m wide.",
            "The Atlantic is about 5500 km wide between Ireland and Newfoundland.",
            "The moon is about 384400 km away; a radio echo from it returns in about 2.5 s.",
        ]
        keys = usage.least_used(rng, [("fact", i) for i in range(len(facts))], len(facts))
        for key in keys:
            cand = " ".join(parts + [facts[key[1]]])
            if len(cand) > MAX_LEN:
                continue
            parts.append(facts[key[1]])
            usage.add(key)
            if len(cand) >= target:
                break
    return " ".join(parts), []


def build_codes(rng, usage, target):
    kind = rng.below(2)
    table = Q_CODES if kind == 0 else ABBREVIATIONS
    keys = usage.least_used(rng, [("code%d" % kind, i) for i in range(len(table))], len(table))
    patterns = ["%s means %s.", "%s: %s.", "%s stands for %s."] if kind == 0 else [
        "%s means %s.", "%s is short for %s.", "%s: %s."]
    parts = [rng.choice(["Some Q codes:", "Q codes in daily use:", "Q codes to know:"]) if kind == 0
             else rng.choice(["Common abbreviations:", "Short forms heard on the air:", "CW short forms:"])]
    used = []
    for key in keys:
        code, meaning = table[key[1]]
        piece = rng.choice(patterns) % (code, meaning)
        cand = " ".join(parts + [piece])
        if len(cand) > MAX_LEN:
            continue
        parts.append(piece)
        used.append(key)
        if len(cand) >= target:
            break
    return " ".join(parts), used


def build_groups(rng, usage, target):
    sets = [
        "ETIANMSURWDKGO", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
        "QZXJYVBPKCFGW", "0123456789.,?/", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/=",
        "HSVB45163", "KMRSUAPTLOWINJEF", "ETAOINSHRDLU",
    ]
    chars = rng.choice(sets)
    groups = []
    while len(" ".join(groups)) + 6 <= target:
        g = ""
        while len(g) < 5:
            c = rng.choice(chars)
            if len(g) >= 2 and g[-1] == c and g[-2] == c:
                continue
            g += c
        groups.append(g)
    title = rng.choice(["Groups:", "Code groups:", "Practice groups:", "Groups of five:"])
    return title + " " + " ".join(groups), []


VENUES = ["church hall", "village hall", "room above the library", "school science room",
          "back room of the Anchor", "scout hut", "community centre", "old fire station"]
CLUB_EVENTS = [
    "{p} will talk about wire antennas for small gardens.",
    "A beginners Morse class starts at 19:00, before the main meeting.",
    "Bring and buy sale of radio parts: bring what you do not need, buy what you do.",
    "A talk on building a simple receiver, with kits for sale at cost.",
    "A quiz on Q codes, band plans and radio history, with a prize for the winner.",
    "Photographs and stories from the last field day.",
    "An evening on repairing old valve radios, led by {p}.",
    "A practical session on soldering: tools provided, bring a steady hand.",
    "Planning for the summer portable day; volunteers needed for the antennas.",
    "A Morse speed test from 5 to 25 WPM, with certificates for all who pass.",
    "A visit to the old coast radio station; meet at the gate.",
    "{p} shows how to make a key from a hacksaw blade and a block of wood.",
    "Annual general meeting: reports, elections and cake.",
    "Short talks by members: five minutes each, on anything to do with radio.",
    "An evening on satellites: how to hear them with a handheld and a small beam.",
    "A night of listening: we tune the bands together and copy whatever we hear.",
]
CLUB_NOTES = [
    "Parking at the rear.", "Membership fees of %d are now due." , "New members are always welcome.",
    "Contact {p} for details.", "The club net runs on 3.5%02d MHz every {day} at 20:00.",
    "Tea and biscuits as usual.", "Please bring your own mug.", "The doors open at 19:15.",
]
SALE_ITEMS = [
    "straight key, brass, on a heavy base", "20 metre dipole with 30 m of coax",
    "QRP transceiver kit, built and tested", "old valve receiver, working",
    "paddle key, chrome, smooth action", "10 m fibreglass mast with guy ropes",
    "power supply, 13.8 V, 20 A", "SWR and power meter", "headphones, hardly used",
    "box of valves, mostly good", "antenna tuner for 80 to 10 m", "bug key in its wooden box",
    "a pile of radio magazines from the 1970s", "morse practice oscillator, battery powered",
]
CONDITIONS = ["good condition", "as new", "needs a little work", "working when last used",
              "a few scratches, otherwise fine", "boxed, with the manual"]
POSTCARD_LINES = [
    "The hotel is small but clean, and the coffee is excellent.",
    "We walk every morning and eat far too much every evening.",
    "The sea is cold, but the children swim anyway.",
    "Yesterday we took a boat trip around the bay and saw dolphins.",
    "The old town is full of steps, so our legs are getting strong.",
    "I put up a wire from the balcony and worked a station back home on the first evening.",
    "It rained on the first day, and the sun has shone ever since.",
    "The bread here is wonderful, and the cheese is even better.",
    "We found a tiny museum about the local telegraph office.",
    "Tomorrow we take a day trip by train to the next town along the coast.",
    "The market on the square sells everything from fish to old keys.",
    "Our room looks out over the harbour; the boats go out at four every morning.",
    "The people at the campsite lent us a hammer when we forgot ours.",
    "We climbed the castle hill and could see three countries at once.",
    "Every evening the whole town walks slowly up and down the main street.",
    "I have eaten a different ice cream every day and have no regrets.",
    "A local ham invited me to his club night; they all speak Morse better than English.",
    "The ferry was late, the bus was later, but nobody here is ever in a hurry.",
]
STREETS = ["Mill Lane", "Station Road", "Church Street", "Orchard Way", "Bridge Street",
           "Hill Road", "Market Street", "Park Avenue", "Queens Road", "Water Lane"]
LANDMARKS = ["post office", "old church", "fire station", "war memorial", "bakery",
             "bus shelter", "garage", "village pond", "school gate", "red telephone box"]


def build_notice(rng, usage, target):
    ctx = Ctx(rng)
    date = "%s %d %s" % (rng.choice(WEEKDAYS), rng.between(1, 28), rng.choice(MONTHS))
    parts = ["%s: the next meeting is on %s at %s in the %s." % (
        rng.choice(["Club notice", "Radio club news", "For all members", "Notice"]), date,
        rng.choice(["19:30", "20:00", "19:00", "14:00"]), rng.choice(VENUES))]
    for ev in rng.sample(CLUB_EVENTS, 2):
        parts.append(fill(ev, ctx))
        if len(" ".join(parts)) >= target - 40:
            break
    notes = rng.sample(CLUB_NOTES, 4)
    for note in notes:
        if "%d" in note:
            note = note % rng.between(10, 30)
        elif "%02d" in note:
            note = note % rng.between(50, 80)
        cand = " ".join(parts + [fill(note, ctx)])
        if too_long(" ".join(parts), cand, target):
            break
        parts.append(fill(note, ctx))
        if len(cand) >= target:
            break
    return " ".join(parts), []


def build_ad(rng, usage, target):
    ctx = Ctx(rng)
    parts = []
    items = rng.sample(SALE_ITEMS, 4)
    for item in items:
        price = rng.choice(["%d" % rng.between(5, 250), "%d or near offer" % rng.between(10, 150),
                            "swap for a good paddle", "free to a new ham", "%d.50" % rng.between(3, 60)])
        line = "%s: %s, %s, %s." % (rng.choice(["For sale", "Must go", "Offered", "For sale"]),
                                    item, rng.choice(CONDITIONS), price)
        cand = " ".join(parts + [line])
        if too_long(" ".join(parts), cand, target - 60):
            break
        parts.append(line)
    phone = "0%d %d" % (rng.between(1000, 1999), rng.between(100000, 999999))
    parts.append(fill(rng.choice([
        "Call {p} on %s after 18:00.", "Ask for {p} at the next club meeting, or ring %s.",
        "Contact {p}, %s, evenings only.", "Collect from {town}; phone %s.",
    ]), ctx).replace("%s", phone))
    return " ".join(parts), []


def ordinal(n):
    if n % 100 in (11, 12, 13):
        return "%dth" % n
    return "%d%s" % (n, {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th"))


def build_postcard(rng, usage, target):
    ctx = Ctx(rng)
    opening = fill(rng.choice([
        "Dear {q}, greetings from {city}, where the weather is {wx}.",
        "Hello {q}, we arrived in {city} on {day} after a long but easy journey.",
        "Dear {q} and all at the club, a quick card from {city}.",
        "Hi {q}, here we are in {city}, and the weather is {wx}.",
    ]), ctx)
    closing = fill(rng.choice([
        "See you soon, {p}.", "Love to all, {p}.", "Back on the %s. Best wishes, {p}." % ordinal(rng.between(2, 28)),
        "73 from {p}.", "Wish you were here. {p}.",
    ]), ctx)
    body = []
    # One or two lines of its own, the rest from the travel passages.
    keys = usage.least_used(rng, [("postcard", i) for i in range(len(POSTCARD_LINES))], rng.between(1, 2))
    groups = ["holiday", "coast", "train", "food", "mountains", "town", "road trip", "camping", "museum"]
    group = rng.choice(groups)
    keys += usage.least_used(rng, [(group, i) for i in range(len(PROSE[group]))], len(PROSE[group]))
    used = []
    for key in keys:
        line = fill(POSTCARD_LINES[key[1]] if key[0] == "postcard" else PROSE[key[0]][key[1]], ctx)
        cand = " ".join([opening] + body + [line, closing])
        if too_long(" ".join([opening] + body + [closing]), cand, target):
            continue
        body.append(line)
        used.append(key)
        if len(cand) >= target:
            break
    return " ".join([opening] + body + [closing]), used


def teaching_note(rng):
    # The rating reaches 100 * characters in use / 40 at most.
    using = rng.between(5, 40)
    best = using * 5 // 2
    return "Teaching run: %d characters in use, rating %d." % (using, rng.between(best * 2 // 5, best))


def build_diary(rng, usage, target):
    ctx = Ctx(rng)
    day = rng.between(1, 24)  # four days on still ends inside the shortest month
    month = rng.choice(MONTHS)
    entries = []
    for d in range(day, day + 4):
        items = []
        wpm = rng.between(8, 22)
        items.append(rng.choice([
            "Practised for %d minutes at %d WPM; copied %d per cent." % (rng.between(10, 45), wpm, rng.between(70, 99)),
            "%d minutes of copying at %d WPM, then %d minutes of sending." % (rng.between(10, 30), wpm, rng.between(5, 20)),
            "No practice today.", teaching_note(rng),
            "Copied a whole practice text at %d WPM without a miss." % wpm,
        ]))
        st = make_station(rng)
        band = rng.choice(BANDS)[0]
        items.append(rng.choice([
            "Worked %s on %s, RST %s." % (st["call"], band, rst(rng)),
            "Heard %s calling CQ on %s, but could not break through." % (st["call"], band),
            "Rain all day.", "New antenna up at last.", "Club meeting in the evening.",
            "Band dead, static crashes.", "QSL card from %s arrived." % st["call"],
            "%s, %s in %s, %s on %s." % (st["call"], st["name"].title(), place(st["qth"]), rst(rng), band),
        ]))
        if any(item in " ".join(entries) for item in items if not item[0].isdigit()):
            continue
        entries.append("%d %s: %s" % (d, month, " ".join(items)))
        if len(" ".join(entries)) >= target:
            break
    text = ""
    for e in entries:
        cand = e if not text else text + " " + e
        if too_long(text, cand, target):
            break
        text = cand
    return text, []


def build_directions(rng, usage, target):
    ctx = Ctx(rng)
    marks = rng.sample(LANDMARKS, 3)
    streets = rng.sample(STREETS, 2)
    text = ("How to find us: from the station turn %s and walk %d m to the %s. Cross at the lights, "
            "pass the %s and take the %s turning on the %s into %s. The club is at number %d, %s. "
            % (rng.choice(["left", "right"]), rng.between(1, 6) * 50, marks[0], marks[1],
               rng.choice(["first", "second", "third"]), rng.choice(["left", "right"]), streets[0],
               rng.between(2, 95), rng.choice(["the house with the tall mast in the garden",
                                              "the green door next to the %s" % marks[2],
                                              "up the stairs above the shop",
                                              "behind the %s" % marks[2]])))
    text += fill(rng.choice([
        "Parking in %s is free after 18:00." % streets[1], "Buses %d and %d stop outside." % (rng.between(1, 40), rng.between(41, 99)),
        "If you get lost, call {p} on the club frequency, 145.%d MHz." % rng.choice([500, 525, 550, 575]),
        "Meetings start at 19:30; the kettle is on from 19:00.",
    ]), ctx)
    return text, []


BUILDERS = {
    "prose": build_prose, "story": build_story, "qso": build_qso, "contest": build_contest,
    "portable": build_portable, "dx": build_dx, "qsl": build_qsl, "ragchew": build_ragchew,
    "log": build_log_story, "numbers": build_numbers, "codes": build_codes, "groups": build_groups,
    "notice": build_notice, "ad": build_ad, "postcard": build_postcard, "diary": build_diary,
    "directions": build_directions,
}

# How many texts of each kind per 100; the plain-language passages lead.
MIX = [
    ("prose", 25), ("story", 9), ("notice", 3), ("ad", 3), ("postcard", 3), ("diary", 3),
    ("directions", 1), ("qso", 11), ("ragchew", 5), ("contest", 3), ("portable", 3), ("dx", 2),
    ("qsl", 3), ("log", 5), ("numbers", 12), ("codes", 4), ("groups", 5),
]


def kinds_for_file(rng, count, prose_first):
    kinds = []
    for name, per100 in MIX:
        kinds += [name] * (per100 * count // 100)
    while len(kinds) < count:
        kinds.append("prose")
    # Shuffle until no kind appears three times in a row; the very first text
    # of all is a plain-language passage, the gentlest start for a learner.
    for _ in range(1000):
        rng.shuffle(kinds)
        if (all(not (kinds[i] == kinds[i + 1] == kinds[i + 2]) for i in range(len(kinds) - 2))
                and (not prose_first or kinds[0] == "prose")):
            break
    return kinds


def length_range(file_index):
    """The texts grow a little from file to file: P0 holds the shortest."""
    lo = MIN_LEN + 12 * file_index
    hi = min(MAX_LEN, 230 + 19 * file_index)
    return lo, hi


def valid(text):
    return (MIN_LEN <= len(text) <= MAX_LEN and set(text) <= ALLOWED
            and "  " not in text and text == text.strip())


def generate():
    """Returns the ten files as lists of lines."""
    rng = Rng(0x70F1C_3073)
    usage = Usage()
    seen = set()
    files = []
    for f in range(FILES):
        count = min(TEXTS_PER_FILE, TOTAL - f * TEXTS_PER_FILE)
        lo, hi = length_range(f)
        lines = []
        for kind in kinds_for_file(rng, count, f == 0):
            for attempt in range(300):
                target = rng.between(lo, hi)
                text, keys = BUILDERS[kind](rng, usage, target)
                text = re.sub(r"\s+", " ", text).strip()
                # Keep to the file's length band when possible; a kind whose
                # pieces are long may fall back to the overall limits.
                fits = lo <= len(text) <= hi + 40 or attempt >= 200
                if valid(text) and text not in seen and fits:
                    break
            else:
                raise SystemExit("could not build a %s text for P%d" % (kind, f))
            bad = set(text) - ALLOWED
            assert not bad, (text, bad)
            seen.add(text)
            for key in keys:
                usage.add(key)
            lines.append(text)
            usage.now += 1
        files.append(lines)
    return files


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir, "data")
    os.makedirs(out, exist_ok=True)
    for index, lines in enumerate(generate()):
        with open(os.path.join(out, "P%d" % index), "w", encoding="ascii", newline="\n") as f:
            for line in lines:
                f.write(line + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
