-- A small station for `./run.sh manager`: sign in to "JUX Labs Global Server"
-- as administrator "demoadmin" with the password "demo12345". The station
-- "JUXLabsRadio" takes e-mail alert changes with the station password "station123".
INSERT INTO Station (station_id, station_host) VALUES ('JUXLabsRadio', 'demoadmin');
INSERT INTO stationmon (stationid, password, email, email_choice, alert_mode)
  VALUES ('JUXLabsRadio', 'station123', 'alerts@orvi.example', 1, 0);

INSERT INTO subscriber (username, domain, password, email_address, rpid, first_name, last_name, dateofcreation) VALUES
  ('demoadmin', '127.0.0.1', 'demo12345', 'admin@orvi.example', 'JUXLabsRadio', 'Station', 'Admin', '2024-01-08'),
  ('reporter1', '127.0.0.1', 'field1pass', 'anna@orvi.example', 'JUXLabsRadio', 'Anna', 'Field', '2024-01-08'),
  ('reporter2', '127.0.0.1', 'field2pass', 'ben@orvi.example', 'JUXLabsRadio', 'Ben', 'Road', '2024-01-09'),
  ('studio1', '127.0.0.1', 'studiopass', 'studio@orvi.example', 'JUXLabsRadio', 'Studio', '', '2024-01-10');

CREATE TABLE demoadmin(identity varchar(64), first_name varchar(40), last_name varchar(40), addedstatus varchar(2), presence varchar(4), datetimemodified varchar(26), PRIMARY KEY(identity));
CREATE TABLE reporter1(identity varchar(64), first_name varchar(40), last_name varchar(40), addedstatus varchar(2), presence varchar(4), datetimemodified varchar(26), PRIMARY KEY(identity));
CREATE TABLE reporter2(identity varchar(64), first_name varchar(40), last_name varchar(40), addedstatus varchar(2), presence varchar(4), datetimemodified varchar(26), PRIMARY KEY(identity));
CREATE TABLE studio1(identity varchar(64), first_name varchar(40), last_name varchar(40), addedstatus varchar(2), presence varchar(4), datetimemodified varchar(26), PRIMARY KEY(identity));

INSERT INTO demoadmin VALUES ('reporter1', 'Anna', 'Field', 'Y', '0', '0900'),
  ('reporter2', 'Ben', 'Road', 'Y', '0', '0900'), ('studio1', 'Studio', '', 'Y', '0', '0900');
INSERT INTO reporter1 VALUES ('demoadmin', 'Station', 'Admin', 'Y', '0', '0900'),
  ('reporter2', 'Ben', 'Road', 'Y', '0', '0900'), ('studio1', 'Studio', '', '1', '0', '0900');
INSERT INTO reporter2 VALUES ('demoadmin', 'Station', 'Admin', 'Y', '0', '0900'),
  ('reporter1', 'Anna', 'Field', 'Y', '0', '0900'), ('studio1', 'Studio', '', 'Y', '0', '0900');
INSERT INTO studio1 VALUES ('demoadmin', 'Station', 'Admin', 'Y', '0', '0900'),
  ('reporter1', 'Anna', 'Field', 'Y', '0', '0900'), ('reporter2', 'Ben', 'Road', 'Y', '0', '0900');
