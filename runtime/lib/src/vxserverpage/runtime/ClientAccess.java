package vxserverpage.runtime;

/**
 * What the browser may do with a page variable. The generated page passes the codes of
 * {@link VXPageVariableClass#CLIENT_NONE}, {@code CLIENT_RO} and {@code CLIENT_RW}.
 */
public enum ClientAccess {
    /** Never written into the page and never read from a post. */
    NONE,
    /** Readable by client script ({@code vxPage.variables.NAME}); a posted value is ignored. */
    READ_ONLY,
    /** Readable by client script, and a request parameter of the variable's name sets it. */
    READ_WRITE;

    /** The access of a code of the generated page; an unknown code gives no access. */
    public static ClientAccess fromCode(int code) {
        switch (code) {
            case VXPageVariableClass.CLIENT_RO:
                return READ_ONLY;
            case VXPageVariableClass.CLIENT_RW:
                return READ_WRITE;
            default:
                return NONE;
        }
    }

    public boolean browserMayRead() {
        return this != NONE;
    }

    public boolean browserMayWrite() {
        return this == READ_WRITE;
    }
}
