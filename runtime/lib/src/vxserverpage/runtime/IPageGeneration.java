package vxserverpage.runtime;

/** An entry of the page's {@code _parameters}, {@code _variables} and {@code _tarnObjects} arrays. */
public interface IPageGeneration {
    /** Readies the object for this request (a component object is resolved here). */
    void initialize();

    /** Keeps what outlives the request (a session value is put into the session here). */
    void save();
}
