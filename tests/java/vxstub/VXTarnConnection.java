package vxstub;

/** A connection to a component server, as a Tabula object reads through it. */
public class VXTarnConnection {
    public VXTarnConnection() {
    }
}
