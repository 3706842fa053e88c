// The plug-in module's single exported symbol is added with the plug-in shell.
