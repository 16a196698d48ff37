package vxserverpage.runtime;

/** How long a page variable's or a component object's value lives. */
public enum LIFETIME {
    /** From a page to its own post-backs; a fresh visit starts from the initial value. */
    PAGE,
    /** As long as the user's HTTP session, under the object's session name. */
    SESSION
}
