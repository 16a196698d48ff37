package vxstub;

/** An entry of the page's _parameters, _variables and _tarnObjects arrays. */
public interface IPageGeneration {
    void initialize();

    void save();
}
