-- The progress database the game ships with; the first start copies it into the documents
-- folder. Every numeric column is NOT NULL with a numeric default, so every read gets a number.

CREATE TABLE system (
  volume INTEGER NOT NULL DEFAULT 1,  -- 1 = sound on
  rate   INTEGER NOT NULL DEFAULT 0   -- 1 = the review prompt is not shown again
);

INSERT INTO system (volume, rate) VALUES (1, 0);

-- level_nbr is an INTEGER PRIMARY KEY: it holds integers, and a quoted number ('7') compares
-- as the number.
CREATE TABLE level (
  level_nbr      INTEGER PRIMARY KEY CHECK (level_nbr BETWEEN 1 AND 36),
  level_name     TEXT    NOT NULL,
  locked         INTEGER NOT NULL DEFAULT 1,
  best_time      INTEGER NOT NULL DEFAULT 0,  -- seconds; 0 = no win yet
  high_score     INTEGER NOT NULL DEFAULT 0,
  total_win      INTEGER NOT NULL DEFAULT 0,
  splat          INTEGER NOT NULL DEFAULT 0,
  electricity    INTEGER NOT NULL DEFAULT 0,
  cat_lady       INTEGER NOT NULL DEFAULT 0,
  animal_control INTEGER NOT NULL DEFAULT 0,
  num_posters    INTEGER NOT NULL DEFAULT 0,  -- most posters in one win, 0 to 3
  avg_time       REAL    NOT NULL DEFAULT 0,  -- seconds
  avg_jumps      REAL    NOT NULL DEFAULT 0,
  total_time     INTEGER NOT NULL DEFAULT 0,
  total_jumps    INTEGER NOT NULL DEFAULT 0,
  target_time    INTEGER NOT NULL DEFAULT 0   -- read with the win statistics, not used
);

INSERT INTO level (level_nbr, level_name, locked) VALUES
  -- The suburb
  (1,  'First Leap',        0),
  (2,  'Picket Fences',     1),
  (3,  'Garden Gnomes',     1),
  (4,  'Mailbox Hop',       1),
  (5,  'Sprinkler Run',     1),
  (6,  'Garage Roofs',      1),
  (7,  'Laundry Day',       1),
  (8,  'Hedge Row',         1),
  (9,  'Barbecue Smoke',    1),
  (10, 'Satellite Dish',    1),
  (11, 'Treehouse',         1),
  (12, 'Cul-de-Sac',        1),
  -- The old town alleys
  (13, 'Cobblestones',      1),
  (14, 'Fish Market',       1),
  (15, 'Clothesline Alley', 1),
  (16, 'Lantern Lane',      1),
  (17, 'Bakery Chimney',    1),
  (18, 'Fire Escapes',      1),
  (19, 'Rain Gutters',      1),
  (20, 'Crooked Stairs',    1),
  (21, 'Bell Tower',        1),
  (22, 'Pigeon Roost',      1),
  (23, 'Back Door Bins',    1),
  (24, 'Moonlit Arches',    1),
  -- The glass towers
  (25, 'Lobby Lights',      1),
  (26, 'Window Washers',    1),
  (27, 'Neon Signs',        1),
  (28, 'Crane Swing',       1),
  (29, 'Air Vents',         1),
  (30, 'Helipad',           1),
  (31, 'Mirror Walls',      1),
  (32, 'Antenna Row',       1),
  (33, 'Skybridge',         1),
  (34, 'Rooftop Garden',    1),
  (35, 'Penthouse',         1),
  (36, 'Top of the City',   1);

-- Lets a later build tell which layout a documents copy has.
PRAGMA user_version = 1;
