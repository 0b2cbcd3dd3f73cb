-- The tables of the central database that the manager reads and writes, with
-- the columns it relies on. The schema belongs to the SIP service; this copy
-- serves the tests and the demo. Per-user phonebook tables are made by the
-- manager itself (global server) when it creates a user.
CREATE TABLE subscriber (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  username VARCHAR(64) NOT NULL,
  domain VARCHAR(64) NOT NULL DEFAULT '',
  password VARCHAR(64) NOT NULL DEFAULT '',
  email_address VARCHAR(128) NOT NULL DEFAULT '',
  ha1 VARCHAR(128) NOT NULL DEFAULT '',
  ha1b VARCHAR(128) NOT NULL DEFAULT '',
  rpid VARCHAR(128) DEFAULT NULL,
  first_name VARCHAR(40) NOT NULL DEFAULT '',
  last_name VARCHAR(40) NOT NULL DEFAULT '',
  loggedin VARCHAR(2) NOT NULL DEFAULT '0',
  dateofcreation VARCHAR(32) NOT NULL DEFAULT '',
  UNIQUE KEY username_idx (username)
) DEFAULT CHARSET=latin1;

CREATE TABLE Station (
  station_id VARCHAR(64) NOT NULL PRIMARY KEY,
  station_host VARCHAR(64) NOT NULL
) DEFAULT CHARSET=latin1;

CREATE TABLE stationmon (
  stationid VARCHAR(64) NOT NULL PRIMARY KEY,
  password VARCHAR(64) NOT NULL DEFAULT '',
  email VARCHAR(128) NOT NULL DEFAULT '',
  email_choice INT NOT NULL DEFAULT 0,
  alert_mode INT NOT NULL DEFAULT 0
) DEFAULT CHARSET=latin1;

CREATE TABLE orvimon (
  stationid VARCHAR(64) NOT NULL,
  orviid VARCHAR(64) NOT NULL PRIMARY KEY,
  status INT NOT NULL DEFAULT 0,
  modified VARCHAR(32) NOT NULL DEFAULT '',
  inputvu INT NOT NULL DEFAULT 0,
  outputvu INT NOT NULL DEFAULT 0,
  silence INT NOT NULL DEFAULT 0,
  mode INT NOT NULL DEFAULT 0,
  reset INT NOT NULL DEFAULT 0
) DEFAULT CHARSET=latin1;

CREATE TABLE usrsec (
  username VARCHAR(64) NOT NULL PRIMARY KEY,
  pass VARCHAR(64) NOT NULL,
  salt VARCHAR(64) NOT NULL,
  authenticated INT NOT NULL DEFAULT 0
) DEFAULT CHARSET=latin1;

CREATE TABLE userstatus (
  username VARCHAR(64) NOT NULL PRIMARY KEY,
  status INT NOT NULL DEFAULT 0,
  datetimemodified VARCHAR(26) NOT NULL DEFAULT ''
) DEFAULT CHARSET=latin1;

-- The user column is `identity` on the global server, `username` on the North
-- America server (north-america.sql renames it).
CREATE TABLE userImage (
  identity VARCHAR(64) NOT NULL PRIMARY KEY,
  imagesize INT NOT NULL DEFAULT 0,
  datetimemodified VARCHAR(32) NOT NULL DEFAULT '',
  image MEDIUMBLOB
) DEFAULT CHARSET=latin1;
