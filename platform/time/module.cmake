stackisles_uses(pf_log Threads::Threads)
