package vxserverpage.runtime;

/** The component connection a Tabula object reads its rows through (the data grid gives it behaviour). */
public class VXTarnConnection {
    public VXTarnConnection() {
    }
}
