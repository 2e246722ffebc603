"""The `drillwick` command's package (the drill module itself is `Drillwick`).

Kept light: importing it loads neither the module nor the table library, so the
build's generator can import `drillwick_cli.bankfile` from the source tree.
"""


def run(argv=None):
    """The console command `drillwick`: returns the exit status."""
    from .cli import run as run_command

    return run_command(argv)
