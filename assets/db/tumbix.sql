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
  (1,  'First Leap',      0),
  (2,  'Bird Ledge',      1),
  (3,  'Big Tree',        1),
  (4,  'Dish Hop',        1),
  (5,  'Satellites',      1),
  (6,  'Roof Gutters',    1),
  (7,  'Tree Drop',       1),
  (8,  'Live Wires',      1),
  (9,  'Ivy Climb',       1),
  (10, 'Mid Street',      1),
  (11, 'Power Lines',     1),
  (12, 'Taxi Ride',       1),
  -- The old town alleys
  (13, 'Gutter Maze',     1),
  (14, 'Awning Hop',      1),
  (15, 'Shop Fronts',     1),
  (16, 'Roof Garden',     1),
  (17, 'Zigzag',          1),
  (18, 'Vent Ride',       1),
  (19, 'Vent Field',      1),
  (20, 'The Funnel',      1),
  (21, 'Gutter Tower',    1),
  (22, 'Drainpipe',       1),
  (23, 'Wire Trap',       1),
  (24, 'Taxi Tower',      1),
  -- The glass towers
  (25, 'Wind Gusts',      1),
  (26, 'Fog Banks',       1),
  (27, 'Washer Lift',     1),
  (28, 'Lift Wall',       1),
  (29, 'Windy Lamps',     1),
  (30, 'Open Window',     1),
  (31, 'Spark Arcs',      1),
  (32, 'Deep Fog',        1),
  (33, 'Gutter Ring',     1),
  (34, 'Window Grid',     1),
  (35, 'Cat Ladies',      1),
  (36, 'Taxi Home',       1);

-- Lets a later build tell which layout a documents copy has.
PRAGMA user_version = 1;
