#pragma once
// Taxes and totals of one item of the older notes, as the exit document, the sales note and the
// entry document compute them (each fills the fields its calculation uses).
#include <QString>

struct TOBJ_CST {
    double F_valorIcms = 0;
    QString F_cst;
    double F_aliquota = 0;
    double F_aliIpi = 0;
    double F_bCalcIcms = 0;
    double F_bCalcIcmSt = 0;
    double F_IcmSt = 0;
    double F_vlrIpi = 0;
    double F_totalIten = 0;
    double F_vlrFrete = 0;
    double F_desconto = 0;
    double F_pis = 0;
    double F_cofins = 0;
    QString F_ncm;
    double f_alic_icms_st = 0;
    double F_aliquota_iss = 0;
};
