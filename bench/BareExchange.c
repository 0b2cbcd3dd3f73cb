/*
 * Sends one command over a new IPv4 socket and collects the reply with blocking calls under a time
 * limit.
 */
#include "BareExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

int BareExchange(const char *address, int port, const char *command, char *reply, int size, int limitMs)
{
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((unsigned short)port);
    if (inet_pton(AF_INET, address, &to.sin_addr) != 1)
        return -1;
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    /* 1500 ms becomes 1 s and 500000 us; 0 would mean no timeout. */
    struct timeval limit = {limitMs / 1000, (limitMs % 1000) * 1000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    /* On Linux this limit also bounds connect(). */
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int got = -1;
    if (connect(s, (const struct sockaddr *)&to, sizeof to) == 0) {
        const size_t length = strlen(command);
        /* Without MSG_NOSIGNAL a connection the peer has closed could raise SIGPIPE and end the
           process. */
        if (send(s, command, length, MSG_NOSIGNAL) == (ssize_t)length) {
            got = 0;
            while (got < size) {
                /* The limit applies to each recv, not to the whole reply. */
                const ssize_t n = recv(s, reply + got, (size_t)(size - got), 0);
                if (n == 0)
                    break;
                if (n < 0) {
                    /* Bytes already received no longer count. */
                    got = -1;
                    break;
                }
                got += (int)n;
            }
        }
    }
    close(s);
    return got;
}
