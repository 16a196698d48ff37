package vxserverpage.runtime;

import java.io.Serializable;

/**
 * The values of one user's session. Everything it keeps is Serializable, so that a container's
 * session persistence or replication carries it unchanged.
 */
public interface PageSession {
    /** The value under that name, or null. */
    Object get(String name);

    /** Keeps the value under that name; null removes it. */
    void set(String name, Serializable value);
}
