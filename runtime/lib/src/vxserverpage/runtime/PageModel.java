package vxserverpage.runtime;

import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The runtime objects of one page, in the order the generated code made them, and its
 * settings. Names are unique in a page (the editor keeps one name registry for parameters,
 * variables, components and controls), so each is found by its name.
 */
public final class PageModel {
    private final PageSettings settings;
    private final List<VXPageParameterClass> parameters;
    private final List<VXPageVariableClass> variables;
    private final List<VXTarnObjectClass> components;
    private final List<VXControlClass> controls;
    private final Map<String, VXPageParameterClass> parametersByName = new LinkedHashMap<>();
    private final Map<String, VXPageVariableClass> variablesByName = new LinkedHashMap<>();
    private final Map<String, VXTarnObjectClass> componentsByName = new LinkedHashMap<>();
    private final Map<String, VXControlClass> controlsByName = new LinkedHashMap<>();

    public PageModel(PageSettings settings, List<VXPageParameterClass> parameters, List<VXPageVariableClass> variables,
            List<VXTarnObjectClass> components, List<VXControlClass> controls) {
        this.settings = settings;
        this.parameters = List.copyOf(parameters);
        this.variables = List.copyOf(variables);
        this.components = List.copyOf(components);
        this.controls = List.copyOf(controls);
        this.parameters.forEach(p -> parametersByName.putIfAbsent(p.getName(), p));
        this.variables.forEach(v -> variablesByName.putIfAbsent(v.getName(), v));
        this.components.forEach(c -> componentsByName.putIfAbsent(c.getName(), c));
        this.controls.forEach(c -> controlsByName.putIfAbsent(c.getName(), c));
    }

    public PageSettings settings() {
        return settings;
    }

    public List<VXPageParameterClass> parameters() {
        return parameters;
    }

    public List<VXPageVariableClass> variables() {
        return variables;
    }

    public List<VXTarnObjectClass> components() {
        return components;
    }

    public List<VXControlClass> controls() {
        return controls;
    }

    /** The parameter of that name, or null. */
    public VXPageParameterClass parameter(String name) {
        return parametersByName.get(name);
    }

    /** The variable of that name, or null. */
    public VXPageVariableClass variable(String name) {
        return variablesByName.get(name);
    }

    /** The component object of that name, or null. */
    public VXTarnObjectClass component(String name) {
        return componentsByName.get(name);
    }

    /** The control of that name, or null. */
    public VXControlClass control(String name) {
        return controlsByName.get(name);
    }
}
