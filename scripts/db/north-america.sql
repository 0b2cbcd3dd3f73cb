-- The North America server names the user in userImage by `username`.
ALTER TABLE userImage CHANGE identity username VARCHAR(64) NOT NULL;
